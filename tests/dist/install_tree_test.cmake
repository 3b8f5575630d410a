# Installs the build into a scratch prefix and checks that it holds exactly
# the expected files, that the installed command line runs, and that the
# desktop entry starts an installed program with an installed icon.
# Arguments: BUILD_DIR, PREFIX, APP_ID, ICON_SIZES (a list), WITH_UI.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install exited with ${status}")
endif()

set(expected
  bin/tileblock-cli
  share/man/man6/tileblock-cli.6.gz
  share/doc/tileblock/copyright
  share/doc/tileblock/changelog.gz)
if(WITH_UI)
  list(APPEND expected
    bin/tileblock
    share/man/man6/tileblock.6.gz
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/mime/packages/${APP_ID}.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg)
  foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  endforeach()
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${expected})
if(missing OR unexpected)
  message(FATAL_ERROR "missing: ${missing}\nnot expected: ${unexpected}")
endif()

# The manual pages and the copyright file are not empty.
foreach(file share/man/man6/tileblock-cli.6.gz share/doc/tileblock/copyright)
  file(SIZE ${PREFIX}/${file} size)
  if(size LESS 500)
    message(FATAL_ERROR "${file} holds only ${size} bytes")
  endif()
endforeach()

execute_process(COMMAND ${PREFIX}/bin/tileblock-cli solve --size 4x4
                OUTPUT_VARIABLE solved RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT solved MATCHES "computer to move: .* wins\nhuman to move: .* wins")
  message(FATAL_ERROR "installed tileblock-cli solve: status ${status}, output:\n${solved}")
endif()

if(WITH_UI)
  file(STRINGS ${PREFIX}/share/applications/${APP_ID}.desktop exec REGEX "^Exec=")
  file(STRINGS ${PREFIX}/share/applications/${APP_ID}.desktop icon REGEX "^Icon=")
  string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
  string(REPLACE "Icon=" "" icon "${icon}")
  if(NOT EXISTS ${PREFIX}/bin/${exec})
    message(FATAL_ERROR "the desktop entry starts ${exec}, which is not installed")
  endif()
  if(NOT EXISTS ${PREFIX}/share/icons/hicolor/scalable/apps/${icon}.svg)
    message(FATAL_ERROR "the desktop entry's icon ${icon} is not installed")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "installed: ${installed}")
