# The Debian package (scripts/package.sh): the three programs, the resources,
# the desktop files (with the settings file type), the manual pages and the
# licence, installed under /usr.
# Libraries come from dpkg-shlibdeps; what Qt loads at run time as plugins
# (the display, image and database drivers) is named by hand.
install(FILES ${CMAKE_SOURCE_DIR}/to_include/help/license.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallymere RENAME copyright)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/to_include/help/license.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallymere)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallymere)
set(CPACK_PACKAGE_VENDOR Brackenfold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lexical profiler for texts and word-family level lists")
set(CPACK_PACKAGE_DESCRIPTION
    "Tallymere colours every word of a text (.txt, .docx, .pdf) by the word-family level list that holds it and \
builds coverage by level, range across files and per-file frequencies as tables to copy or export to tab-separated \
text or a workbook. tallymere-cli runs the same engine without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brackenfold <tallymere@brackenfold.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brackenfold.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, libqt6svg6")
# shared-mime-info compiles the settings file type into the MIME database;
# wordnet-base holds the lexical database of the simpler words.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, shared-mime-info, wordnet-base")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
