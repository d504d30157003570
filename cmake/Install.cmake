# Installing the game like a Linux program. `cmake --install BUILD --prefix P`
# lays out
#   P/bin/darts                                   the executable
#   P/share/darts/                                scenes and resources (its data folder)
#   P/share/applications/darts.desktop            the desktop menu's entry
#   P/share/icons/hicolor/<n>x<n>/apps/darts.png  the game's icon
#   P/share/doc/darts/                            LICENSE and THIRD-PARTY.md
# and `cpack -G DEB` in the build folder packs the same tree, under /usr, as
# a Debian package.
if(NOT TARGET darts)
  return()
endif()
include(GNUInstallDirs)

set(DARTS_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/darts")
# The executable finds its data folder relative to itself, so an install tree
# works from any prefix and any working directory (src/app/DataFolder.cpp).
file(RELATIVE_PATH DARTS_DATA_FROM_EXE "/${CMAKE_INSTALL_BINDIR}" "/${DARTS_INSTALL_DATA_DIR}")
target_compile_definitions(darts_app PRIVATE DARTS_DATA_FROM_EXE="${DARTS_DATA_FROM_EXE}")

install(TARGETS darts RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY scenes/ DESTINATION "${DARTS_INSTALL_DATA_DIR}")
install(FILES packaging/darts.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY packaging/icons/ DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES LICENSE THIRD-PARTY.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The Debian package. Its dependencies are the shared libraries the
# executable links, as dpkg-shlibdeps finds them, plus what it opens at run
# time and no linker records: the OpenGL/EGL libraries and Mesa's drivers
# (through libepoxy) and the two font families (through fontconfig).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME darts)
set(CPACK_PACKAGE_VENDOR "Darts")
set(CPACK_PACKAGE_CONTACT "Darts developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "augmented-reality darts game")
set(CPACK_PACKAGE_DESCRIPTION
  "Stand in front of the screen and throw darts at a 3D dartboard: your right arm aims and "
  "throws, or the mouse or a finger does. Single player against the clock, or two players "
  "counting down from 301.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core, fonts-wqy-microhei")
include(CPack)
