# The Debian package of the kit, made by `cpack -G DEB` in the build folder from the same
# install rules as `cmake --install`: the kit's tree under /opt/tessaly (the place Debian
# gives add-on software that keeps a tree of its own), its programs linked into /usr/bin, the
# desktop entries of ide and Brevik with their icons and the MIME type of project files in
# /usr/share (cmake/DebianTree.cmake moves them there), and the Debian packages the kit runs
# with as its dependencies.
set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VENDOR "Quelmar Electronics")
# The package carries the program's own version, read from where the program keeps it.
file(STRINGS ${CMAKE_SOURCE_DIR}/ide/shell/tools/CAboutDlg.h version_line REGEX "kAboutVersion = \"[0-9.]+\"")
string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" TESSALY_VERSION "${version_line}")
if(NOT TESSALY_VERSION)
  message(FATAL_ERROR "No version found in ide/shell/tools/CAboutDlg.h")
endif()
set(CPACK_PACKAGE_VERSION "${TESSALY_VERSION}.0")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "development kit for 8051 and ARM Linux boards: ide, Brevik, board programs")
set(CPACK_PACKAGE_DESCRIPTION "Projects, builds with SDCC and the ARM GNU toolchain, download to a board,
a source-level debugger on the kit's 8051 simulator and a serial terminal
(ide); the board's environment-script editor (Brevik); the board programs
Plinto and tamsel.")
set(CPACK_PACKAGE_CONTACT "Quelmar Electronics <support@quelmar.example>")
set(CPACK_GENERATOR DEB)

# The install runs with DESTDIR set to the package's staging folder and the prefix the
# package's own, so the desktop entries name /opt/tessaly/bin/ide and /opt/tessaly/bin/Brevik.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /opt/tessaly)
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/tessaly)
set(CPACK_STRIP_FILES ON)
get_property(CPACK_TESSALY_PROGRAMS GLOBAL PROPERTY TESSALY_PROGRAMS)
# The package's copyright and changelog (/usr/share/doc/tessaly); the changelog's latest
# entry is the version the package carries, so a new version needs its entry first.
set(CPACK_TESSALY_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
file(STRINGS ${CPACK_TESSALY_DEBIAN_DIR}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^tessaly \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog has no entry for ${CPACK_PACKAGE_VERSION} at its top: ${changelog_top}")
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianTree.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries the programs link (Qt 6, Qt WebEngine, the C++ runtime) come from
# dpkg-shlibdeps; what they start or load at run time is named here: the SDCC toolkit of the
# machine hive, WebEngine's helper process, Qt's X11 platform plug-in, the SVG icon engine
# and the icon theme of the toolbars, and the MIME database the project type goes into.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "sdcc, libqt6webenginecore6-bin, qt6-qpa-plugins, libqt6svg6, breeze-icon-theme, shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gcc-arm-none-eabi, libnewlib-arm-none-eabi, xdg-utils")

include(CPack)
