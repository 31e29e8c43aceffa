# Renders a manual page as man would and checks that it renders without a
# warning and holds the sections a reader looks for.
# Arguments: GROFF, PAGE (the .1 file), PROGRAM (its name).
if(NOT EXISTS "${PAGE}")
    message(FATAL_ERROR "No manual page at ${PAGE}")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${GROFF} -man -Tutf8 -ww -z "${PAGE}"
    RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff fails on ${PAGE} (${status}):\n${warnings}")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${GROFF} -man -Tascii -P-cbou "${PAGE}"
    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff fails on ${PAGE}:\n${errors}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${text}")
foreach(expected "NAME ${PROGRAM} - " "SYNOPSIS" "DESCRIPTION" "OPTIONS" "--help" "FILES" "EXIT STATUS" "SEE ALSO")
    string(FIND "${flat}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The manual page of ${PROGRAM} has no \"${expected}\":\n${text}")
    endif()
endforeach()
