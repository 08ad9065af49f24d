# Native Linux build: platform-neutral code and its unit tests.
option(ORVANTA_SANITIZE "Build with AddressSanitizer and UBSan" ON)
if(ORVANTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
find_package(GTest REQUIRED)
