# The artwork is compiled into the program; nothing is read from disk at run time.
file(GLOB QDX_ARTWORK CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.png)
juce_add_binary_data(qdx_artwork
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${QDX_ARTWORK})
set_target_properties(qdx_artwork PROPERTIES POSITION_INDEPENDENT_CODE ON)
