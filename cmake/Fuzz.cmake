# One libFuzzer executable per tests/fuzz/<Name>Fuzzer.cpp, named qdx_fuzz_<Name>, with its seed
# corpus in tests/fuzz/corpus/<Name>/. A target is one file and a corpus folder; scripts/fuzz
# runs them all. Build them together with QDX_ASAN, so that a memory error, undefined behaviour
# or a leak ends a run as a crash does.
if(NOT QDX_FUZZ)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QDX_FUZZ needs clang and its libFuzzer runtime (CXX=clang++)")
endif()

# The coverage that guides the fuzzer is gathered from the project's own code only.
target_compile_options(qdx_core PRIVATE -fsanitize=fuzzer-no-link)

file(GLOB QDX_FUZZERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzzer.cpp)
foreach(source IN LISTS QDX_FUZZERS)
    get_filename_component(file_name ${source} NAME_WE)
    string(REGEX REPLACE "Fuzzer$" "" name ${file_name})
    add_executable(qdx_fuzz_${name} ${source})
    target_compile_options(qdx_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(qdx_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_include_directories(qdx_fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(qdx_fuzz_${name} PRIVATE qdx_core)
endforeach()
