# The saved game's file type: update-mime-database takes the package file
# without a complaint, files are known by their name (*.tileblock) and by their
# first line, and that line is the one the game file's writer puts first.
# Arguments: MIME_XML (the package file), HEADER (engine/game_file.h), SCRATCH.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/packages)
file(COPY_FILE ${MIME_XML} ${SCRATCH}/packages/tileblock.xml)
execute_process(COMMAND update-mime-database -V ${SCRATCH}
                OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR log MATCHES "[Ww]arning|[Ee]rror|[Ii]nvalid|[Uu]nknown")
  message(FATAL_ERROR "update-mime-database exited with ${status}:\n${log}")
endif()

file(READ ${SCRATCH}/globs2 globs)
if(NOT globs MATCHES "\n[0-9]+:application/x-tileblock-game:\\*\\.tileblock\n")
  message(FATAL_ERROR "no glob *.tileblock in:\n${globs}")
endif()

file(READ ${HEADER} header)
string(REGEX MATCH "kGameFileFormatName = \"([^\"]+)\"" _ "${header}")
set(name "${CMAKE_MATCH_1}")
file(READ ${MIME_XML} xml)
if(name STREQUAL "" OR NOT xml MATCHES "<match type=\"string\" offset=\"0\" value=\"${name} \"/>")
  message(FATAL_ERROR "the magic does not match the game file's first line \"${name} N\"")
endif()
file(STRINGS ${SCRATCH}/magic magic REGEX "${name}")
if(NOT magic)
  message(FATAL_ERROR "the compiled magic does not hold \"${name}\"")
endif()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "application/x-tileblock-game: *.tileblock and \"${name} \" at offset 0")
