# Installs the build into PREFIX and checks the installed layout.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(required
        bin/tallymere bin/tallymere-cli bin/tallymere-xlsx
        share/tallymere/app_resources/icons/Tallymere.png
        share/tallymere/app_resources/lists/master_list.txt
        share/tallymere/app_resources/lists/ignore_list.txt
        share/tallymere/app_resources/lists/ref_lists/gsl_and_awl_1.0.0/1_gsl_1st_1000.txt
        share/tallymere/app_resources/toolbar_icons/find.png
        share/applications/org.brackenfold.Tallymere.desktop
        share/mime/packages/org.brackenfold.Tallymere.xml
        share/icons/hicolor/48x48/mimetypes/application-x-tallymere-settings.png)
    if(NOT EXISTS "${PREFIX}/${required}")
        message(FATAL_ERROR "missing after install: ${required}")
    endif()
endforeach()
execute_process(COMMAND "${PREFIX}/bin/tallymere-cli" --resource-folder
                RESULT_VARIABLE result OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0 OR NOT folder STREQUAL "${PREFIX}/share/tallymere/app_resources")
    message(FATAL_ERROR "installed tallymere-cli reports resource folder '${folder}' (status ${result})")
endif()

# The installed program runs the installed workbook writer beside it.
set(work "${PREFIX}-work")
file(REMOVE_RECURSE "${work}")
file(WRITE "${work}/text.txt" "The cat sat on the mat.\n")
execute_process(COMMAND "${PREFIX}/bin/tallymere-cli" stats --store "${work}/store.db" --xlsx "${work}/results.xlsx"
                        "${work}/text.txt"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS "${work}/results.xlsx")
    message(FATAL_ERROR "installed tallymere-cli wrote no workbook (status ${result}): ${errors}")
endif()

# The installed window, started from a copy of the install tree, loads the three
# default lists from the copy, never from the source tree it was built from. It
# runs offscreen until the time-out ends it; by then it has built its store,
# whose level list rows keep the path of each list.
set(moved "${PREFIX}-moved")
set(home "${PREFIX}-moved-home")
file(REMOVE_RECURSE "${moved}" "${home}")
file(COPY "${PREFIX}/" DESTINATION "${moved}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "XDG_DATA_HOME=${home}"
                        "${moved}/bin/tallymere"
                TIMEOUT 20 RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
file(GLOB_RECURSE stores "${home}/*database.db")
if(NOT stores)
    message(FATAL_ERROR "the installed tallymere made no store (status ${result}): ${errors}")
endif()
list(GET stores 0 store)
file(STRINGS "${store}" texts)
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" movedPattern "${moved}")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" sourcePattern "${SOURCE_DIR}")
foreach(list 1_gsl_1st_1000.txt 2_gsl_2nd_1000.txt 3_awl_570.txt)
    string(REGEX MATCH "${movedPattern}/share/tallymere/app_resources/lists/[^;]*/${list}" found "${texts}")
    if(NOT found)
        message(FATAL_ERROR "the installed tallymere did not load ${list} from its own tree (status ${result}): "
                            "${errors}")
    endif()
endforeach()
string(REGEX MATCH "${sourcePattern}/app_resources/" fromSource "${texts}")
if(fromSource)
    message(FATAL_ERROR "the installed tallymere read lists from the source tree ${SOURCE_DIR}")
endif()
