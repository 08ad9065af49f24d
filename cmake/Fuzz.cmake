# libFuzzer build (the fuzz preset): every library is compiled with clang's
# coverage instrumentation, AddressSanitizer and UBSan; only the fuzz targets
# (fuzz/) link libFuzzer's main. Any UBSan report stops the run.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ORVANTA_FUZZ needs clang (libFuzzer); configure with the fuzz preset")
endif()
if(ORVANTA_SANITIZE)
  message(FATAL_ERROR "ORVANTA_FUZZ brings its own sanitizers: configure with ORVANTA_SANITIZE=OFF")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
# The shared warning set names some GCC-only options.
add_compile_options(-Wno-unknown-warning-option)
