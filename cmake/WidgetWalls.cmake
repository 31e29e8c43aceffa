# The walls between the widget folders.
#
# shared holds the generic widgets and helpers and uses no other widget
# folder. A feature folder uses shared, the engine and the feature folders
# whose feature it shows, listed below as
#   set(TALLYMERE_WIDGET_SHOWS_<folder> <feature folders>)
# (none does today). mainwindow assembles every feature folder.
#
# Included by src/widgets/CMakeLists.txt, which calls
# tallymere_check_widget_walls() once every widget library is declared: a link
# across the walls stops the configuration, and since a folder sees only the
# headers of what it links, an include across them stops the build.
#
# Run as a script, it checks the include lines of a tree's widget sources:
#   cmake -DTREE=<source tree> -P cmake/WidgetWalls.cmake
# and fails, naming each file and include, when one crosses the walls.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

set(TALLYMERE_WIDGET_ASSEMBLER mainwindow)

# tallymere_widget_folder_may_use(<folder> <other> <result-variable>)
# Whether the widget folder <folder> may use the widget folder <other>.
function(tallymere_widget_folder_may_use folder other result)
    set(allowed FALSE)
    if(other STREQUAL folder OR folder STREQUAL TALLYMERE_WIDGET_ASSEMBLER)
        set(allowed TRUE)
    elseif(NOT folder STREQUAL "shared" AND NOT other STREQUAL TALLYMERE_WIDGET_ASSEMBLER)
        if(other STREQUAL "shared" OR other IN_LIST TALLYMERE_WIDGET_SHOWS_${folder})
            set(allowed TRUE)
        endif()
    endif()
    set(${result} ${allowed} PARENT_SCOPE)
endfunction()

set(TALLYMERE_WIDGET_WALLS_RULE
    "shared uses no other widget folder; a feature folder uses shared, the engine and the folders whose feature it shows (cmake/WidgetWalls.cmake)")

# tallymere_check_widget_walls(): every widget library links only the widget
# libraries its folder may use.
function(tallymere_check_widget_walls)
    get_property(libraries GLOBAL PROPERTY TALLYMERE_WIDGET_LIBRARIES)
    foreach(library IN LISTS libraries)
        string(REGEX REPLACE "^tallymere_widgets_" "" folder ${library})
        get_target_property(links ${library} LINK_LIBRARIES)
        if(NOT links)
            continue()
        endif()
        foreach(link IN LISTS links)
            if(link MATCHES "^tallymere_widgets_(.+)$")
                tallymere_widget_folder_may_use(${folder} ${CMAKE_MATCH_1} allowed)
                if(NOT allowed)
                    message(FATAL_ERROR "${library} links ${link}: ${TALLYMERE_WIDGET_WALLS_RULE}")
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT TREE)
        message(FATAL_ERROR "usage: cmake -DTREE=<source tree> -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    set(widgets ${TREE}/src/widgets)
    if(NOT IS_DIRECTORY ${widgets})
        message(FATAL_ERROR "${widgets} is not a folder")
    endif()
    file(GLOB_RECURSE sources RELATIVE ${widgets} LIST_DIRECTORIES false
        ${widgets}/*.h ${widgets}/*.cpp ${widgets}/*.hpp ${widgets}/*.cc)
    list(SORT sources)
    set(crossings 0)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "^([^/]+)/")
            continue()
        endif()
        set(folder ${CMAKE_MATCH_1})
        file(STRINGS ${widgets}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]widgets/")
        foreach(line IN LISTS includes)
            if(NOT line MATCHES "widgets/([^/\">]+)/[^\">]*")
                continue()
            endif()
            set(header ${CMAKE_MATCH_0})
            tallymere_widget_folder_may_use(${folder} ${CMAKE_MATCH_1} allowed)
            if(NOT allowed)
                message("src/widgets/${source}: includes ${header}")
                math(EXPR crossings "${crossings} + 1")
            endif()
        endforeach()
    endforeach()
    if(crossings GREATER 0)
        message(FATAL_ERROR "${crossings} include lines cross the walls: ${TALLYMERE_WIDGET_WALLS_RULE}")
    endif()
    list(LENGTH sources count)
    message("${count} widget sources keep to the walls")
endif()
