# Sanitizer builds (each in its own build folder):
#   -DTARNSIZE_ASAN_UBSAN=ON   AddressSanitizer + UndefinedBehaviorSanitizer, any report stops the program
#   -DTARNSIZE_TSAN=ON         ThreadSanitizer (the engine's design-table passes run on worker threads)
#   -DTARNSIZE_FUZZ=ON         libFuzzer targets of fuzz/ (clang only), with AddressSanitizer + UBSan
option(TARNSIZE_ASAN_UBSAN "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TARNSIZE_TSAN "Build with ThreadSanitizer" OFF)
option(TARNSIZE_FUZZ "Build the libFuzzer targets of fuzz/ (needs clang)" OFF)

if(TARNSIZE_TSAN AND (TARNSIZE_ASAN_UBSAN OR TARNSIZE_FUZZ))
  message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer or the fuzz targets")
endif()

set(_tarnsize_sanitize "")
if(TARNSIZE_ASAN_UBSAN OR TARNSIZE_FUZZ)
  set(_tarnsize_sanitize -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(TARNSIZE_TSAN)
  set(_tarnsize_sanitize -fsanitize=thread)
endif()
if(_tarnsize_sanitize)
  add_compile_options(${_tarnsize_sanitize} -fno-omit-frame-pointer)
  add_link_options(${_tarnsize_sanitize})
endif()
if(TARNSIZE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARNSIZE_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  # Coverage for the fuzzer in every library; each target links the fuzzer's main itself.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
