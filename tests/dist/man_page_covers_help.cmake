# Every command and option that `tileblock-cli --help` lists appears in the
# manual page's source, so a new option cannot go undocumented there.
# Arguments: CLI (the program), PAGE (the configured tileblock-cli.6).
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLI} --help exited with ${status}")
endif()
file(READ ${PAGE} page)
string(REPLACE "\\-" "-" page "${page}")  # roff's minus signs as typed

# Commands are listed two spaces in under "Commands:", options start with --.
string(REGEX MATCH "Commands:\n(.*)\nOptions:" _ "${help}")
string(REGEX MATCHALL "\n  [a-z]+" commands "\n${CMAKE_MATCH_1}")
string(REGEX MATCHALL "--[a-z]+" options "${help}")
list(TRANSFORM commands REPLACE "\n  " "")
list(REMOVE_DUPLICATES options)

set(missing "")
foreach(command IN LISTS commands)
  # In the synopsis and as an entry of its own.
  string(FIND "${page}" "tileblock-cli ${command}" synopsis)
  string(FIND "${page}" "\n.B ${command}\n" entry)
  if(synopsis EQUAL -1 OR entry EQUAL -1)
    list(APPEND missing "command ${command}")
  endif()
endforeach()
foreach(option IN LISTS options)
  string(FIND "${page}" "${option}" at)
  if(at EQUAL -1)
    list(APPEND missing "option ${option}")
  endif()
endforeach()
list(LENGTH commands command_count)
if(command_count LESS 4)
  message(FATAL_ERROR "read ${command_count} commands from --help:\n${help}")
endif()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "${PAGE} does not name: ${missing}")
endif()
message(STATUS "commands ${commands}, options ${options}: all in the page")
