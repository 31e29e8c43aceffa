# tallymere_folder_library(<target> <folder> [PUBLIC <libs...>] [PRIVATE <libs...>])
#
# Declares the static library of one source folder, with its include root
# under TALLYMERE_INCLUDE_ROOTS (each tree of folders sets its own). Its headers are included
# as "<folder>/Header.h", and it sees the headers of itself and of the
# libraries it links, nothing else: its include root is a folder of the build
# tree that holds a single link, <folder> -> the source folder. An include the
# design does not allow therefore fails to compile. Link PUBLIC what the
# folder's headers include, PRIVATE what only its sources include.
function(tallymere_folder_library target folder)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    set(root ${TALLYMERE_INCLUDE_ROOTS}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    add_library(${target} STATIC)
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC tallymere_common Qt6::Core ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
