# ThreadSanitizer for every target of the project, JUCE's modules included, so that the
# concurrency tests see every access.
if(QDX_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    # GCC notes at every Asio handler that the sanitizer does not model atomic_thread_fence;
    # Asio's handler queues are mutex-protected, which the sanitizer does see.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)
    add_link_options(-fsanitize=thread)
    # GCC warns at every atomic_thread_fence (Boost.Asio's handler recycling has them) that the
    # sanitizer does not model fences; the warning says nothing about the code itself.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
        add_compile_options(-Wno-tsan)
    endif()
endif()
