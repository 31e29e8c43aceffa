# Runs the widget walls check (cmake/WidgetWalls.cmake) on a small tree made
# here, whose crossings it must name one by one while passing the allowed
# includes, then on the project's own tree, which must keep to the walls.
# cmake -DWALLS=<WidgetWalls.cmake> -DTREE=<source tree> -DWORK=<scratch folder> -P WidgetWallsTest.cmake
cmake_minimum_required(VERSION 3.25)

set(fixture ${WORK}/tree)
file(REMOVE_RECURSE ${fixture})

# <file under src/widgets>|<included header>|<crosses the walls>
set(cases
    "goals/GoalsPage.cpp|widgets/files/TargetPaths.h|yes"
    "profiler/FileProfiler.h|widgets/coverage/CoverageViewer.h|yes"
    "stats/StatsViewer.cpp|widgets/mainwindow/MainWindow.h|yes"
    "shared/Dialogs.cpp|widgets/help/MarkdownPage.h|yes"
    "shared/ScreenFit.cpp|widgets/mainwindow/MainWindow.h|yes"
    "updates/sub/Deep.cpp|widgets/help/ExternalBrowser.h|yes"
    "goals/GoalsRun.cpp|widgets/shared/Dialogs.h|no"
    "goals/GoalsRun.h|widgets/goals/GoalsPage.h|no"
    "shared/Dialogs.h|widgets/shared/PixelIcon.h|no"
    "mainwindow/MainWindow.cpp|widgets/profiler/FileProfiler.h|no"
    "mainwindow/MainWindowStats.cpp|widgets/stats/StatsViewer.h|no"
    "help/MarkdownPage.cpp|settings/LoadSettings.h|no")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 source)
    list(GET fields 1 header)
    file(APPEND ${fixture}/src/widgets/${source} "#include \"${header}\"\n\nint x = 0;\n")
endforeach()
# A commented-out or quoted mention is no include line.
file(APPEND ${fixture}/src/widgets/goals/GoalsRun.cpp
    "// #include \"widgets/files/TargetPaths.h\"\nconst char *s = \"#include \\\"widgets/files/X.h\\\"\";\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DTREE=${fixture} -P ${WALLS}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "a tree with crossings passed the check:\n${output}")
endif()
set(crossings 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 source)
    list(GET fields 1 header)
    list(GET fields 2 crosses)
    string(FIND "${output}" "src/widgets/${source}: includes ${header}" at)
    if(crosses AND at EQUAL -1)
        message(FATAL_ERROR "the check missed ${source} including ${header}:\n${output}")
    elseif(NOT crosses AND NOT at EQUAL -1)
        message(FATAL_ERROR "the check refused ${source} including ${header}:\n${output}")
    endif()
    if(crosses)
        math(EXPR crossings "${crossings} + 1")
    endif()
endforeach()
if(NOT output MATCHES "${crossings} include lines cross the walls")
    message(FATAL_ERROR "expected ${crossings} crossings, no more:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DTREE=${TREE} -P ${WALLS}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project's widget folders cross the walls:\n${output}")
endif()
message("${output}")
