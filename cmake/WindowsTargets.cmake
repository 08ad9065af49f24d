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

# The only ways a Windows test is registered; each does nothing when this
# machine cannot run the build's programs (ORVANTA_RUN_WINDOWS_TESTS below).
# add_wine_test(NAME name COMMAND exe args... [ENVIRONMENT k=v ...] [TIMEOUT s])
#   a Windows program, run under the build's Wine session
function(add_wine_test)
  if(NOT ORVANTA_RUN_WINDOWS_TESTS)
    return()
  endif()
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

# Whether this machine can run this build's programs under Wine. Every test
# program is built in every build; only the registration depends on this.
# 32-bit programs need a kernel that runs 32-bit code and a working 32-bit
# Wine: scripts/wine-runs-32bit.sh runs a small i686 program to find out
# (once per build folder; set the option to decide otherwise).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_can_run ON)
elseif(NOT DEFINED ORVANTA_RUN_WINDOWS_TESTS)
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/wine-runs-32bit.sh
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(_rc EQUAL 0)
    set(_can_run ON)
  else()
    set(_can_run OFF)
    string(STRIP "${_out}" _out)
    message(STATUS "This machine cannot run 32-bit Windows programs (${_out}): the win32 build "
                   "builds every test program and registers none; the win64 build runs them")
  endif()
endif()
option(ORVANTA_RUN_WINDOWS_TESTS "Register the Windows tests of this build (run under Wine)" ${_can_run})

# Calls `command` with the caller's arguments <prefix>0 .. <prefix>(count-1),
# each kept whole: a value such as "wine_session;orvanta_noglx" stays one
# argument (plain ${ARGN} forwarding would split it).
macro(_orvanta_call_with_arguments command count prefix)
  set(_orvanta_call "${command}(")
  math(EXPR _orvanta_last "${count} - 1")
  foreach(_orvanta_i RANGE 0 ${_orvanta_last})
    string(APPEND _orvanta_call " [==[${${prefix}${_orvanta_i}}]==]")
  endforeach()
  cmake_language(EVAL CODE "${_orvanta_call})")
endmacro()

# add_wine_script_test(NAME name COMMAND command args...)
#   a Linux-side command that runs Windows programs itself (session, scripts)
function(add_wine_script_test)
  if(ORVANTA_RUN_WINDOWS_TESTS)
    _orvanta_call_with_arguments(add_test ${ARGC} ARGV)
  endif()
endfunction()

# set_wine_tests_properties(test... PROPERTIES name value ...)
function(set_wine_tests_properties)
  if(ORVANTA_RUN_WINDOWS_TESTS)
    _orvanta_call_with_arguments(set_tests_properties ${ARGC} ARGV)
  endif()
endfunction()
