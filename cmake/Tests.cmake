# Three test executables, told apart by the file name of their sources:
#   *GuiTests.cpp      need the message loop and an X display   (label gui)
#   *NetworkTests.cpp  open sockets or start processes that do  (label network)
#   *Tests.cpp         everything else                          (label unit)
# Every test runs inside the private network namespace of scripts/isolated with HOME pointing at
# a temporary folder, against a private X display (scripts/test sets all three up).
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE QDX_TEST_HELPERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/helpers/*.cpp)
# The X11 client through which the GUI tests look at the application's window exists on Linux only.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    list(FILTER QDX_TEST_HELPERS EXCLUDE REGEX "/X11[^/]*\\.cpp$")
endif()
add_library(qdx_test_helpers STATIC ${QDX_TEST_HELPERS})
target_link_libraries(qdx_test_helpers PUBLIC qdx_core GTest::gtest GTest::gmock)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_package(X11 REQUIRED)
    target_link_libraries(qdx_test_helpers PUBLIC X11::X11)
endif()
target_include_directories(qdx_test_helpers PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(qdx_test_helpers PUBLIC
    QDX_BUILD_DIR="${CMAKE_BINARY_DIR}"
    QDX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QDX_APP_PATH="$<TARGET_FILE:Veln3906QDXapp>"
    QDX_SIMUNIT_PATH="$<TARGET_FILE:qdx_simunit>")

file(GLOB_RECURSE QDX_ALL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*Tests.cpp)
list(FILTER QDX_ALL_TESTS EXCLUDE REGEX "/tests/helpers/")
set(QDX_GUI_TESTS ${QDX_ALL_TESTS})
list(FILTER QDX_GUI_TESTS INCLUDE REGEX "GuiTests\\.cpp$")
set(QDX_NETWORK_TESTS ${QDX_ALL_TESTS})
list(FILTER QDX_NETWORK_TESTS INCLUDE REGEX "NetworkTests\\.cpp$")
set(QDX_UNIT_TESTS ${QDX_ALL_TESTS})
list(FILTER QDX_UNIT_TESTS EXCLUDE REGEX "(Gui|Network)Tests\\.cpp$")

function(qdx_add_test_executable name label)
    if(NOT ARGN)
        return()
    endif()
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE qdx_test_helpers)
    add_dependencies(${name} Veln3906QDXapp qdx_simunit)
    set(extra_properties)
    if(label STREQUAL "network" OR label STREQUAL "gui")
        # These share fixed ports and the one display; they run one at a time.
        set(extra_properties RESOURCE_LOCK qdx_${label})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${label} TIMEOUT 120 ${extra_properties})
endfunction()

qdx_add_test_executable(qdx_unit_tests unit ${QDX_UNIT_TESTS})
qdx_add_test_executable(qdx_gui_tests gui ${QDX_GUI_TESTS})
qdx_add_test_executable(qdx_network_tests network ${QDX_NETWORK_TESTS})

# The artwork generator's own tests draw with the generator's code, and the window's test of the
# legends reads where the generator prints them.
foreach(artwork_tests qdx_unit_tests qdx_gui_tests)
    if(TARGET ${artwork_tests} AND TARGET qdx_artwork_painter)
        target_link_libraries(${artwork_tests} PRIVATE qdx_artwork_painter)
    endif()
endforeach()
