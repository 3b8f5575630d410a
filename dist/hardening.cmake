# Adds the hardening flags that dpkg-buildflags gives with every hardening
# feature on (the bind-now linking included) to every target. Without
# dpkg-buildflags (dpkg-dev) the build goes on unhardened and says so.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: the build is not hardened")
  return()
endif()

function(tileblock_build_flags kind out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} exited with ${status}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # Optimisation, debug information and the source path's mapping are the
  # build type's business, not hardening.
  list(FILTER flags EXCLUDE REGEX "^-(O|g|ffile-prefix-map=|fdebug-prefix-map=)")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

tileblock_build_flags(CPPFLAGS cppflags)
tileblock_build_flags(CXXFLAGS cxxflags)
tileblock_build_flags(LDFLAGS ldflags)
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
list(JOIN cppflags " " shown)
list(JOIN cxxflags " " more)
list(JOIN ldflags " " linked)
message(STATUS "hardened with: ${shown} ${more}; linked with: ${linked}")
