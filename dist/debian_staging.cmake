# Run by CPack on the staged Debian package, before it is packed. Debian keeps
# a game's programs in /usr/games, so they move there from /usr/bin, and the
# desktop entry names the window's program by that path, which a session finds
# whatever its PATH. A plain `cmake --install` keeps bin/ and the bare name.
# The programs also lose the compiler's notes, as Debian's own strip does.
set(usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
file(GLOB programs "${usr}/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no programs staged in ${usr}/bin")
endif()
find_program(STRIP strip REQUIRED)
file(MAKE_DIRECTORY "${usr}/games")
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME)
  execute_process(COMMAND ${STRIP} --remove-section=.comment --remove-section=.note "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME "${program}" "${usr}/games/${name}")
endforeach()
file(REMOVE_RECURSE "${usr}/bin")  # empty now

file(GLOB entries "${usr}/share/applications/*.desktop")
foreach(entry IN LISTS entries)
  file(READ "${entry}" text)
  string(REGEX REPLACE "\nExec=([^ \n]+)" "\nExec=/usr/games/\\1" text "${text}")
  file(WRITE "${entry}" "${text}")
endforeach()
