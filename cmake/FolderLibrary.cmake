# tallymere_folder_library(<target> <folder> [PUBLIC <libs...>] [PRIVATE <libs...>])
#
# Declares the static library of one source folder, with its include root
# under TALLYMERE_INCLUDE_ROOTS (each tree of folders sets its own). Its headers
# are included as "<prefix><folder>/Header.h", the prefix being the tree's
# TALLYMERE_INCLUDE_PREFIX (none for the engine, "widgets/" for the widgets, so
# that the include line tells the layer), and it sees the headers of itself
# and of the libraries it links, nothing else: its include root is a folder of
# the build tree that holds a single link, <prefix><folder> -> the source
# folder. An include the design does not allow therefore fails to compile.
# Link PUBLIC what the folder's headers include, PRIVATE what only its sources
# include.
function(tallymere_folder_library target folder)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    set(root ${TALLYMERE_INCLUDE_ROOTS}/${folder})
    set(link ${root}/${TALLYMERE_INCLUDE_PREFIX}${folder})
    # A build tree configured before the prefix holds the unprefixed link,
    # which would still let the old include lines through.
    if(NOT link STREQUAL "${root}/${folder}" AND IS_SYMLINK ${root}/${folder})
        file(REMOVE ${root}/${folder})
    endif()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
    add_library(${target} STATIC)
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC tallymere_common Qt6::Core ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
