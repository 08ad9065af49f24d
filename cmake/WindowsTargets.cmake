# Windows builds (mingw-w64): static runtime, GLEW, GoogleTest, Wine test runner.
add_compile_definitions(WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601 WINVER=0x0601
                        __USE_MINGW_ANSI_STDIO=1)
add_link_options(-static -static-libgcc -static-libstdc++)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

find_path(GLEW_INCLUDE_DIR GL/glew.h REQUIRED)
find_library(GLEW_STATIC_LIBRARY NAMES glew32 REQUIRED)
add_library(glew_static STATIC IMPORTED)
set_target_properties(glew_static PROPERTIES
  IMPORTED_LOCATION ${GLEW_STATIC_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${GLEW_INCLUDE_DIR}
  INTERFACE_COMPILE_DEFINITIONS "GLEW_STATIC;GLEW_NO_GLU"
  INTERFACE_LINK_LIBRARIES opengl32)

find_package(GTest REQUIRED)

# Windows tests run under Wine in a prefix inside the build tree, on the
# display of the session or on an Xvfb started for the test run.
set(ORVANTA_WINE_SESSION_DIR ${CMAKE_BINARY_DIR}/wine-session)
set(ORVANTA_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)
set(ORVANTA_WINE_SESSION ${CMAKE_SOURCE_DIR}/scripts/wine-session.sh)

# Application manifest (Windows 7 to 11, common controls 6) for the programs.
set(ORVANTA_APP_MANIFEST ${CMAKE_SOURCE_DIR}/cmake/app.manifest)

# add_wine_test(NAME name COMMAND exe args... [ENVIRONMENT k=v ...] [TIMEOUT s])
function(add_wine_test)
  cmake_parse_arguments(W "" "NAME;TIMEOUT" "COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT W_TIMEOUT)
    set(W_TIMEOUT 120)
  endif()
  add_test(NAME ${W_NAME} COMMAND ${ORVANTA_WINE_RUN} ${W_COMMAND})
  set_tests_properties(${W_NAME} PROPERTIES
    FIXTURES_REQUIRED wine_session
    TIMEOUT ${W_TIMEOUT}
    FAIL_REGULAR_EXPRESSION "${ORVANTA_GTEST_FAIL_REGEX}"
    ENVIRONMENT "ORVANTA_WINE_SESSION=${ORVANTA_WINE_SESSION_DIR};${W_ENVIRONMENT}")
endfunction()

# Whether this machine can run this build's programs under Wine: 32-bit
# programs need a kernel that runs 32-bit code (Wine's 32-bit loader).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_can_run ON)
else()
  execute_process(COMMAND /usr/lib/wine/wine --version RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
  if(_rc EQUAL 0)
    set(_can_run ON)
  else()
    set(_can_run OFF)
    message(STATUS "This machine cannot run 32-bit code: the win32 build is built, its tests are left to the win64 build")
  endif()
endif()
option(ORVANTA_RUN_WINDOWS_TESTS "Register the Windows tests of this build (run under Wine)" ${_can_run})
