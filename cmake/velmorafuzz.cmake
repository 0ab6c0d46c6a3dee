# Builds the fuzz targets of tests/fuzz for libFuzzer. libFuzzer comes with clang only, so
# this configuration is separate from the g++ ones (scripts/fuzz sets it up in build/fuzz).
# Everything is compiled with fuzzing coverage and AddressSanitizer and UBSan; only the fuzz
# targets and what they link are built (the target "fuzzers").
# With VELMORA_FUZZ_COVERAGE the same targets are built with source coverage instead of
# sanitizers, to measure what the corpus reaches (scripts/fuzz-coverage).
option(VELMORA_FUZZ "Build the libFuzzer targets (needs clang++)" OFF)
option(VELMORA_FUZZ_COVERAGE "With VELMORA_FUZZ: source coverage instead of sanitizers" OFF)

if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(VELMORA_SANITIZE)
    message(FATAL_ERROR "VELMORA_FUZZ brings its own sanitizers; leave VELMORA_SANITIZE off")
  endif()
  if(VELMORA_FUZZ_COVERAGE)
    add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
    add_link_options(-fprofile-instr-generate)
  else()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()
