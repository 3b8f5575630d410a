# `cmake --build build --target package` writes build/tileblock_<version>_<arch>.deb
# from the install rules. The libraries it needs are read off the binaries
# (dpkg-shlibdeps, from dpkg-dev); what the binaries do not show is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tileblock)
set(CPACK_PACKAGE_VENDOR "TileBlock developers")
set(CPACK_PACKAGE_CONTACT "${TILEBLOCK_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are Japanese and drawn in IPA Gothic; Qt loads its
# windowing plugins at run time, so no binary names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
if(TILEBLOCK_UI)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-qpa-plugins")
endif()
# The first line, the synopsis, is the project's description (prepended by CPack).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "TileBlock is a placement game for one person
against the computer, known in the literature as Domineering. On a rectangular
board the two sides take turns covering two empty neighbouring cells with a
domino: the computer always lays its domino across two cells of one row, you
always stand yours over two cells of one column. Whoever cannot place a domino
on their turn loses.
.
The computer looks ahead as many moves as you choose, or solves the game to
the end and plays perfectly. The package holds the game's window (tileblock)
and a command-line program (tileblock-cli) that plays, hints and solves
positions in a terminal.")

include(CPack)
