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
# The programs of a game go to /usr/games in the package (see the script).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_staging.cmake)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are Japanese and drawn in IPA Gothic; Qt loads its
# windowing plugins at run time, so no binary names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
if(TILEBLOCK_UI)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-qpa-plugins")
endif()
# The synopsis is the project's description, which CPack puts first; the
# long description is kept as it is to be shown, a lone "." between paragraphs.
set(description_file ${CMAKE_CURRENT_LIST_DIR}/package_description.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${description_file})
file(READ ${description_file} CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)

include(CPack)
