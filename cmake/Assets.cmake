# The artwork is compiled into the program; nothing is read from disk at run time.
file(GLOB QDX_ARTWORK CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.png)
juce_add_binary_data(qdx_artwork
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${QDX_ARTWORK})
set_target_properties(qdx_artwork PROPERTIES POSITION_INDEPENDENT_CODE ON)
# juce_add_binary_data rebuilds only when its list of inputs changes, not when a file's content
# does; configuring again rewrites that list, so a changed image is embedded at the next build.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QDX_ARTWORK})
