# JUCE 7 comes from an installed CMake package. On Debian that is juce-modules-source; elsewhere
# (macOS) point JUCE_DIR at the folder that holds JUCEConfig.cmake.
find_package(JUCE CONFIG REQUIRED)
if(JUCE_VERSION VERSION_LESS 7.0 OR NOT JUCE_VERSION VERSION_LESS 8.0)
    message(FATAL_ERROR "JUCE 7 is needed, found ${JUCE_VERSION}")
endif()
find_package(Boost 1.70 REQUIRED)

# The framework's modules are compiled once, into their own library, without the project's
# warning flags; everything of the project links it and sees the same module settings.
add_library(qdx_juce STATIC)
target_link_libraries(qdx_juce
    PRIVATE
        juce::juce_core
        juce::juce_data_structures
        juce::juce_events
        juce::juce_graphics
        juce::juce_gui_basics
    PUBLIC
        juce::juce_recommended_config_flags)
target_compile_definitions(qdx_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_STANDALONE_APPLICATION=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)
target_include_directories(qdx_juce INTERFACE $<TARGET_PROPERTY:qdx_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(qdx_juce INTERFACE $<TARGET_PROPERTY:qdx_juce,COMPILE_DEFINITIONS>)
set_target_properties(qdx_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The X shared-memory images that the framework paints windows into are attached with shmat,
# which ThreadSanitizer does not follow: an image mapped where a finished thread's memory was
# is reported as a race with that thread. Under the sanitizer windows are sent the plain way.
if(QDX_TSAN)
    target_compile_definitions(qdx_juce PUBLIC JUCE_USE_XSHM=0)
endif()

# Debian's JUCE decodes images with the system's libpng and libjpeg; they must follow the modules
# on the link line of every program.
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(qdx_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
