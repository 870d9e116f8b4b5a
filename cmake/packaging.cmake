# Install layout and the Debian package.
#
# Kalvora 90 is packaged as a game: the program and its sounds sit together
# in a private folder, lib/games/kalvora90/ (it looks for numeros/ beside its
# own file), and games/kalvora90 is a relative symbolic link to it. Qt finds
# the program's folder through /proc/self/exe, which resolves the link, so
# the program started as /usr/games/kalvora90 still finds
# /usr/lib/games/kalvora90/numeros/.
#
# Beside them: the card printer kalvora90-cartons in games/ (app/cartons/),
# the two desktop entries and their icon, the AppStream metadata, the
# manual page kalvora90(6) and, in share/doc/kalvora90/, the changelog and
# the copyright file.
#
# Included before the top level sets its defaults, so that the folder chosen
# here is the one app/ and sounds/ install into.
#
#   cmake --install build --prefix /some/root    everything above
#   cd build && cpack                            build/kalvora90_<version>_<arch>.deb

set(KALVORA_PROGRAM_DIR "lib/games/kalvora90" CACHE STRING "Install folder of the program and its numeros/ folder")
set(KALVORA_LAUNCHER_DIR "games" CACHE STRING "Install folder of the link that starts the program")
# The menu entry's id, the one source of it: the names of the desktop entry and
# the AppStream file, the AppStream id, and the window's app id on Wayland
# (ui/ gives it to the program as the compile definition KALVORA_APP_ID).
set(KALVORA_APP_ID "org.kalvora.kalvora90")
# The card printer's menu entry, the same way.
set(KALVORA_CARTONS_APP_ID "org.kalvora.kalvora90.cartons")

# games/kalvora90 -> ../lib/games/kalvora90/kalvora90, whatever the prefix.
set(kalvora_generated "${CMAKE_CURRENT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${kalvora_generated}")
if(NOT KALVORA_PROGRAM_DIR STREQUAL KALVORA_LAUNCHER_DIR)
  file(RELATIVE_PATH kalvora_link_target
    "/${KALVORA_LAUNCHER_DIR}" "/${KALVORA_PROGRAM_DIR}/kalvora90")
  set(kalvora_link "${kalvora_generated}/kalvora90")
  file(CREATE_LINK "${kalvora_link_target}" "${kalvora_link}" SYMBOLIC)
  install(FILES "${kalvora_link}" DESTINATION ${KALVORA_LAUNCHER_DIR})
endif()

# The desktop menu entry, its icon and the software centres' description.
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/packaging/kalvora90.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${KALVORA_APP_ID}.desktop)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/packaging/kalvora90-cartons.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${KALVORA_CARTONS_APP_ID}.desktop)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/ui/look/pictures/icon.svg"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME kalvora90.svg)
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/packaging/kalvora90.metainfo.xml.in"
  "${kalvora_generated}/${KALVORA_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${kalvora_generated}/${KALVORA_APP_ID}.metainfo.xml"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The changelog and the manual page are installed compressed, without a name
# or a time stamp in the gzip header (-n), so that the same sources give the
# same package. Made when configuring, so that any build folder can install.
function(kalvora_gzip source output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  execute_process(COMMAND gzip -9n -c "${source}" OUTPUT_FILE "${output}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()

# A release is written in the changelog before it is packaged.
file(STRINGS "${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog" kalvora_changelog_top LIMIT_COUNT 1)
if(NOT kalvora_changelog_top MATCHES "^kalvora90 \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${kalvora_changelog_top}\": "
    "its latest entry must be version ${PROJECT_VERSION}")
endif()

kalvora_gzip("${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog" "${kalvora_generated}/changelog.gz")
# The manual page names the package's folders: /usr and the two above.
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/packaging/kalvora90.6.in" "${kalvora_generated}/kalvora90.6" @ONLY)
kalvora_gzip("${kalvora_generated}/kalvora90.6" "${kalvora_generated}/kalvora90.6.gz")
install(FILES "${kalvora_generated}/changelog.gz" "${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kalvora90)
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/packaging/kalvora90-cartons.6.in" "${kalvora_generated}/kalvora90-cartons.6" @ONLY)
kalvora_gzip("${kalvora_generated}/kalvora90-cartons.6" "${kalvora_generated}/kalvora90-cartons.6.gz")
install(FILES "${kalvora_generated}/kalvora90.6.gz" "${kalvora_generated}/kalvora90-cartons.6.gz"
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kalvora90")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Kalvora")
set(CPACK_PACKAGE_CONTACT "Équipe Kalvora 90 <kalvora90@kalvora.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tirage des numéros du loto (90 boules)")
set(CPACK_PACKAGE_DESCRIPTION
  "Kalvora 90 mène le tirage des numéros d'un loto à 90 boules pour une salle :
il mélange les numéros de 1 à 90, les révèle un à un sur une boule en 3D,
les annonce à voix haute et tient le tableau des numéros tirés.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kalvora.org/kalvora90/")
# Control files 0644 and the package's folders 0755, whatever the umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Qt libraries, libmpg123 (which decodes the sounds), libc and
# libstdc++ come from dpkg-shlibdeps (dpkg-dev). What it cannot see, one
# package a line: the fonts the window is drawn in. fontconfig gives Liberation
# Sans for the Arial of the ball and the status text, and DejaVu Sans for the
# platform's own "Sans Serif", in which the board's numbers and the options
# panel are drawn.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(kalvora_depends
  fonts-liberation
  fonts-dejavu-core)
list(JOIN kalvora_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Qt's French texts, a sound server for Qt's audio output (without one the
# draw runs silently), and Qt's Wayland platform, so that a Wayland session
# runs the program natively instead of through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, pulseaudio | pipewire-pulse, qt6-wayland")

include(CPack)
