# The installed program and its Debian package.
#
#   cmake --install build --prefix /opt/tarnsize     (or any prefix)
#   cd build && cpack -G DEB                          (tarnsize_<version>_<arch>.deb, prefix /usr)
#
# Layout below the prefix: the programs, their libraries and the installation data share one folder,
# lib/tarnsize/, because the program finds its installation in its own folder; bin/ holds links to
# the two programs; share/ holds the desktop entry, the icon, the MIME type of project files (".bzp"),
# the AppStream metadata, the manual pages, the bash completion of tarnsize-cli and, in
# share/doc/tarnsize/, the copyright file and the Debian changelog.
# Developer tools and tests are not installed.

set(TARNSIZE_APP_DIR lib/tarnsize)

install(TARGETS tarnsize tarnsize-cli sedsim plotmere
        RUNTIME DESTINATION ${TARNSIZE_APP_DIR}
        LIBRARY DESTINATION ${TARNSIZE_APP_DIR})

# The installation data: the shipped files of install/ (as the build copies them beside the programs)
# and what the build makes from sources (Sizing.db, help files, documents, rendered pictures), which
# install/CMakeLists.txt lists in the global property TARNSIZE_GENERATED_DATA.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/install/
        DESTINATION ${TARNSIZE_APP_DIR}
        PATTERN CMakeLists.txt EXCLUDE
        PATTERN Sizing.sql EXCLUDE)
get_property(_generated GLOBAL PROPERTY TARNSIZE_GENERATED_DATA)
foreach(f IN LISTS _generated)
  get_filename_component(_sub ${f} DIRECTORY)
  install(FILES ${TARNSIZE_BIN_DIR}/${f} DESTINATION ${TARNSIZE_APP_DIR}/${_sub})
endforeach()

install(CODE "
  set(_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${_bin}\")
  foreach(_p tarnsize tarnsize-cli)
    file(REMOVE \"\${_bin}/\${_p}\")
    file(CREATE_LINK ../${TARNSIZE_APP_DIR}/\${_p} \"\${_bin}/\${_p}\" SYMBOLIC)
  endforeach()
")

configure_file(${PROJECT_SOURCE_DIR}/packaging/org.tarnsize.Tarnsize.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/org.tarnsize.Tarnsize.metainfo.xml @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnsize.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnsize.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnsize-mime.xml DESTINATION share/mime/packages RENAME tarnsize.xml)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.tarnsize.Tarnsize.metainfo.xml DESTINATION share/metainfo)

# The manual pages tarnsize(1) and tarnsize-cli(1), made from the programs' own --help (and each
# command's) by tools/MakeManPage.cpp, so that the page and the help are one text; compressed without a
# time stamp.
add_executable(make_man_page ${PROJECT_SOURCE_DIR}/tools/MakeManPage.cpp)
target_link_libraries(make_man_page PRIVATE Qt6::Core)
set_target_properties(make_man_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(_man_pages)
foreach(_program tarnsize tarnsize-cli)
  set(_page ${CMAKE_BINARY_DIR}/man/${_program}.1)
  add_custom_command(
    OUTPUT ${_page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime
            $<TARGET_FILE:make_man_page> $<TARGET_FILE:${_program}> ${_page} ${PROJECT_VERSION}
    COMMAND gzip -9nf ${_page}
    DEPENDS make_man_page ${_program}
    COMMENT "Manual page: ${_program}.1"
    VERBATIM)
  list(APPEND _man_pages ${_page}.gz)
endforeach()
add_custom_target(tarnsize_man_pages ALL DEPENDS ${_man_pages})
install(FILES ${_man_pages} DESTINATION share/man/man1)

# The bash completion of tarnsize-cli, where bash-completion loads it on first use.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnsize-cli.bash-completion
        DESTINATION share/bash-completion/completions RENAME tarnsize-cli)

# The package's version carries a Debian revision (it is not made from a Debian source package), so its
# changelog is changelog.Debian.gz, compressed without a time stamp so that two builds give one file.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(TARNSIZE_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
set(_changelog ${CMAKE_BINARY_DIR}/packaging/doc/changelog.Debian)
add_custom_command(
  OUTPUT ${_changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/packaging/changelog.Debian ${_changelog}
  COMMAND gzip -9nf ${_changelog}
  COMMAND ${CMAKE_COMMAND} -E touch_nocreate ${_changelog}.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  COMMENT "Debian changelog: changelog.Debian.gz"
  VERBATIM)
add_custom_target(tarnsize_package_docs ALL DEPENDS ${_changelog}.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${_changelog}.gz DESTINATION share/doc/tarnsize)
# lintian's overrides: only tags that are wrong for this package, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME tarnsize)

set(CPACK_PACKAGE_NAME tarnsize)
set(CPACK_PACKAGE_VENDOR "Tarnsize developers")
set(CPACK_PACKAGE_CONTACT "Tarnsize developers <tarnsize@tarnsize.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stormwater oil and grit separator sizing by continuous simulation")
# The extended description in lines of at most 80 characters, as Debian's tools show it.
set(CPACK_PACKAGE_DESCRIPTION "Desktop design tool for stormwater engineers: describe one drainage site,
simulate a long rainfall record and get the smallest separator model that
meets the water quality objective. Includes the command-line program
tarnsize-cli.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${TARNSIZE_BIN_DIR})
# What dpkg-shlibdeps cannot see: the SQLite driver plug-in the database is opened with, and the fonts
# the pictures and documents are laid out with. (The SVG, JPEG and desktop platform plug-ins come with
# the Qt libraries it finds.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-dejavu-core")
# Their triggers register the desktop entry and the MIME type of project files.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# No maintainer scripts: the libraries are private (see the script).
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebWithoutLdconfigScripts.cmake)
include(CPack)
