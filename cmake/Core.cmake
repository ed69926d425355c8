# All of the system's own code: the application target and the tests link this library, so the
# tests run the real code.
file(GLOB_RECURSE QDX_CORE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/app/*.cpp
    ${CMAKE_SOURCE_DIR}/comms/*.cpp
    ${CMAKE_SOURCE_DIR}/ui/*.cpp)
list(FILTER QDX_CORE_SOURCES EXCLUDE REGEX "/app/Main\\.cpp$")

# The warning flags of the project's own code: everything that links qdx_core (the application,
# the tests, tools and benchmarks) gets them; the framework's modules in qdx_juce do not.
add_library(qdx_warnings INTERFACE)
target_link_libraries(qdx_warnings INTERFACE juce::juce_recommended_warning_flags)
if(QDX_WARNINGS_AS_ERRORS)
    target_compile_options(qdx_warnings INTERFACE
        $<$<CXX_COMPILER_ID:MSVC>:/WX>
        $<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-Werror>)
endif()

add_library(qdx_core STATIC ${QDX_CORE_SOURCES})
target_include_directories(qdx_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qdx_core
    PUBLIC
        qdx_juce
        qdx_artwork
        Boost::headers
        qdx_warnings)
find_package(Threads REQUIRED)
target_link_libraries(qdx_core PUBLIC Threads::Threads)
