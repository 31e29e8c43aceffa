# tallymere_add_test_executable(<name> SOURCES <files...> [WIDGETS] [LIBS <targets...>])
# A test executable with the project's settings, Qt Test and the test support
# library (the test data folder known through testdata.h). WIDGETS links the
# window's libraries and their test fixtures too; LIBS adds others.
function(tallymere_add_test_executable name)
    cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tallymere_common Qt6::Test tallymere_testsupport ${ARG_LIBS})
    if(ARG_WIDGETS)
        target_link_libraries(${name} PRIVATE tallymere_widgets tallymere_widgettestsupport)
    endif()
endfunction()

# tallymere_add_test(<name> SOURCES <files...> [WIDGETS] [LIBS <targets...>] [LABELS <labels...>]
#                    [ENV <VAR=value>...] [PREFIX <command...>] [ARGS <arguments...>])
# One test executable per test file (see tallymere_add_test_executable), run
# by CTest (see tallymere_add_test_run). A WIDGETS test is labelled gui unless
# LABELS says otherwise.
function(tallymere_add_test name)
    cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS;LABELS;ENV;PREFIX;ARGS" ${ARGN})
    set(widgets)
    if(ARG_WIDGETS)
        set(widgets WIDGETS)
        if(NOT ARG_LABELS)
            set(ARG_LABELS gui)
        endif()
    endif()
    tallymere_add_test_executable(${name} SOURCES ${ARG_SOURCES} ${widgets} LIBS ${ARG_LIBS})
    tallymere_add_test_run(${name} ${name} LABELS ${ARG_LABELS} ENV ${ARG_ENV} PREFIX ${ARG_PREFIX} ARGS ${ARG_ARGS})
endfunction()

# tallymere_add_test_run(<name> <executable> [LABELS <labels...>] [ENV <VAR=value>...]
#                        [PREFIX <command...>] [ARGS <arguments...>])
# A CTest run of a test executable: offscreen, in a UTF-8 locale, with a data
# folder of its own kind and the sanitizers stopping at the first fault. ENV
# adds variables or replaces these; PREFIX is a command that runs the test
# (a virtual display, say), ARGS the test's own arguments.
function(tallymere_add_test_run name executable)
    cmake_parse_arguments(ARG "" "" "LABELS;ENV;PREFIX;ARGS" ${ARGN})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    add_test(NAME ${name} COMMAND ${ARG_PREFIX} $<TARGET_FILE:${executable}> ${ARG_ARGS})
    set(environment
        QT_QPA_PLATFORM=offscreen
        LANG=C.UTF-8
        LC_ALL=C.UTF-8
        XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/xdg
        XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/xdg-config
        ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
    # A variable given again replaces the default: the last setting wins.
    list(APPEND environment ${ARG_ENV})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 600 ENVIRONMENT "${environment}")
endfunction()
