# Adds every folder under `parent` that has a CMakeLists.txt of its own (one tool or benchmark each).
function(qdx_add_subfolders parent)
    file(GLOB list_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${parent}/*/CMakeLists.txt)
    foreach(list_file IN LISTS list_files)
        get_filename_component(folder ${list_file} DIRECTORY)
        add_subdirectory(${folder})
    endforeach()
endfunction()
