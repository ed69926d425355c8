# ThreadSanitizer for every target of the project, JUCE's modules included, so that the
# concurrency tests see every access.
if(QDX_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
