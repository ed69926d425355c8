# ThreadSanitizer for every target of the project, JUCE's modules included, so that the
# concurrency tests see every access.
if(QDX_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    # GCC warns at every atomic_thread_fence (Boost.Asio's handler recycling has them) that the
    # sanitizer does not model fences; Asio's handler queues are mutex-protected, which the
    # sanitizer does see.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
        add_compile_options(-Wno-tsan)
    endif()
endif()

# AddressSanitizer (with its leak checker) and UndefinedBehaviorSanitizer for every target,
# JUCE's modules included. Undefined behaviour stays recoverable, so that the framework's own
# can be suppressed; scripts/with-sanitizer-options makes every other report end the program.
if(QDX_ASAN)
    if(QDX_TSAN)
        message(FATAL_ERROR "QDX_ASAN and QDX_TSAN exclude each other; use two build folders")
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # The framework opens the X11 libraries at run time and closes them before the program
    # ends; the leak checker then no longer sees what their own data still holds, and reports
    # it as leaked from an unknown module. Linked into every program, they stay loaded.
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        find_package(X11 REQUIRED)
        add_link_options(LINKER:--no-as-needed)
        link_libraries(X11::X11 X11::Xext X11::Xcursor X11::Xinerama X11::Xrender X11::Xrandr)
    endif()
endif()
