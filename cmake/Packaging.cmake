# Release package of a Windows build: a portable zip made by CPack,
# orvanta-<version>-win32.zip (the product) or orvanta-<version>-win64.zip,
# with the three programs, media/ and the readme in one top folder of the same
# name. Make it with `cpack --preset win32` (or `cpack -G ZIP` in the build
# folder) after building. Only the "programs" component is packed, so nothing
# built for the tests can get in.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ORVANTA_PACKAGE_ARCH win64)
else()
  set(ORVANTA_PACKAGE_ARCH win32)
endif()
set(ORVANTA_PACKAGE_NAME orvanta-${PROJECT_VERSION}-${ORVANTA_PACKAGE_ARCH})
set(ORVANTA_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/${ORVANTA_PACKAGE_NAME}.zip)

install(TARGETS orvanta gpu karvexinfo RUNTIME DESTINATION . COMPONENT programs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/media/ DESTINATION media COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/README.txt DESTINATION . COMPONENT programs)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VENDOR Pelwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${ORVANTA_PACKAGE_NAME})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};programs;/")
set(CPACK_STRIP_FILES ON)
include(CPack)
