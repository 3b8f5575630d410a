# Instruments everything built from here on for libFuzzer: coverage feedback
# for the fuzzer and AddressSanitizer with UndefinedBehaviorSanitizer, every
# undefined behaviour ending the run as a finding. Included by the top
# CMakeLists before any library, so that the engine, the solver and the
# command line are measured too, not only the fuzz targets themselves.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TILEBLOCK_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
