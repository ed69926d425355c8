juce_add_gui_app(Veln3906QDXapp
    PRODUCT_NAME "Veln3906QDXapp"
    VERSION 3.3
    COMPANY_NAME "Veln"
    BUNDLE_ID "com.veln.Veln3906QDXapp")
target_sources(Veln3906QDXapp PRIVATE ${CMAKE_SOURCE_DIR}/app/Main.cpp)
target_link_libraries(Veln3906QDXapp PRIVATE qdx_core)
