# A benchmark program that starts simulated units: its sources, the test helpers it names (file
# names under tests/helpers), the project's code and the simulated unit's path.
#   qdx_add_unit_bench(NAME SOURCES a.cpp ... HELPERS SimUnitProcess.cpp ...)
function(qdx_add_unit_bench name)
    cmake_parse_arguments(PARSE_ARGV 1 BENCH "" "" "SOURCES;HELPERS")
    list(TRANSFORM BENCH_HELPERS PREPEND ${CMAKE_SOURCE_DIR}/tests/helpers/)
    add_executable(${name} ${BENCH_SOURCES} ${BENCH_HELPERS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE qdx_core)
    target_compile_definitions(${name} PRIVATE QDX_SIMUNIT_PATH="$<TARGET_FILE:qdx_simunit>")
    add_dependencies(${name} qdx_simunit)
endfunction()
