# Sanitizer and fuzzing builds apply to every target of the build, the libraries included: a fault in
# the engine shows up just as well when a test or a fuzz target drives it from above.
if(ZOLVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZOLVANE_FUZZ needs clang (configure a separate build folder with CC=clang CXX=clang++)")
  endif()
  # Coverage for libFuzzer everywhere; only the fuzz targets link libFuzzer itself (zolvane_add_fuzzer),
  # so the tests of the same build keep their own main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(ZOLVANE_SANITIZE OR ZOLVANE_FUZZ)
  # Any report ends the process: a test or a fuzz run that meets one fails instead of printing and
  # carrying on.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
