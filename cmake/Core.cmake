# All of the system's own code: the application target and the tests link this library, so the
# tests run the real code.
file(GLOB_RECURSE QDX_CORE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/app/*.cpp
    ${CMAKE_SOURCE_DIR}/comms/*.cpp
    ${CMAKE_SOURCE_DIR}/ui/*.cpp)
list(FILTER QDX_CORE_SOURCES EXCLUDE REGEX "/app/Main\\.cpp$")

add_library(qdx_core STATIC ${QDX_CORE_SOURCES})
target_include_directories(qdx_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qdx_core
    PUBLIC
        qdx_juce
        qdx_artwork
        Boost::headers
        juce::juce_recommended_warning_flags)
find_package(Threads REQUIRED)
target_link_libraries(qdx_core PUBLIC Threads::Threads)
