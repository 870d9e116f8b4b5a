# Install layout and the Debian package.
#
# The program looks for its sounds in numeros/ beside its own file, so the
# two are installed together in a private folder, lib/kalvora90/, with a
# relative symbolic link bin/kalvora90 pointing at the program. Qt finds the
# program's folder through /proc/self/exe, which resolves the link, so the
# program started as /usr/bin/kalvora90 still finds
# /usr/lib/kalvora90/numeros/.
#
# Included before the top level sets its defaults, so that the folder chosen
# here is the one app/ and sounds/ install into.
#
#   cmake --install build --prefix /some/root    the program, sounds, link,
#                                                desktop entry and icon
#   cd build && cpack                            build/kalvora90_<version>_<arch>.deb

set(KALVORA_PROGRAM_DIR "lib/kalvora90" CACHE STRING "Install folder of the program and its numeros/ folder")

# bin/kalvora90 -> ../lib/kalvora90/kalvora90, whatever the prefix.
if(NOT KALVORA_PROGRAM_DIR STREQUAL CMAKE_INSTALL_BINDIR)
  file(RELATIVE_PATH kalvora_link_target
    "/${CMAKE_INSTALL_BINDIR}" "/${KALVORA_PROGRAM_DIR}/kalvora90")
  set(kalvora_link "${CMAKE_CURRENT_BINARY_DIR}/packaging/kalvora90")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/packaging")
  file(CREATE_LINK "${kalvora_link_target}" "${kalvora_link}" SYMBOLIC)
  install(FILES "${kalvora_link}" DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The desktop menu entry and its icon.
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/packaging/kalvora90.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/ui/pictures/icon.svg"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME kalvora90.svg)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kalvora90")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Kalvora")
set(CPACK_PACKAGE_CONTACT "Kalvora 90 <kalvora90@localhost>")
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
# The Qt libraries, libmpg123 (which decodes the sounds), libc and
# libstdc++ come from dpkg-shlibdeps (dpkg-dev). What it cannot see: the
# font the board is drawn in, Qt's French texts, and a sound server for Qt's
# audio output (without one the draw runs silently).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, pulseaudio | pipewire-pulse")

include(CPack)
