# The Windows program's packages, made by `cpack` in the build directory:
#   puzzle15-1.00-win64.zip and puzzle15-1.00-win64-setup.exe.
# Included from packaging.cmake on Windows in place of the Linux desktop
# files and the Debian package.

# Everything at the top of the zip and of the install folder: the program,
# its licence, and the notice of the MinGW-w64 runtime linked into it.
set(PUZZLE15_MINGW_COPYRIGHT /usr/share/doc/mingw-w64-common/copyright)
if(NOT EXISTS ${PUZZLE15_MINGW_COPYRIGHT})
    message(FATAL_ERROR "${PUZZLE15_MINGW_COPYRIGHT} is missing (package mingw-w64-common)")
endif()
configure_file(${PUZZLE15_MINGW_COPYRIGHT} ${PROJECT_BINARY_DIR}/windows/MINGW-W64-COPYRIGHT.txt COPYONLY)
install(TARGETS puzzle15 RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/windows/RUNTIME-NOTICE.txt
              ${PROJECT_BINARY_DIR}/windows/MINGW-W64-COPYRIGHT.txt
        DESTINATION .)

set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_SYSTEM_NAME "win64")
# Named apart as well: include(CPack) leaves the source package's name in
# CPACK_PACKAGE_FILE_NAME, and the tests need this one.
set(PUZZLE15_WINDOWS_PACKAGE "puzzle15-${PUZZLE15_VERSION_TEXT}-win64")
set(CPACK_PACKAGE_FILE_NAME "${PUZZLE15_WINDOWS_PACKAGE}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES FALSE)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# Our own NSIS template (packaging/windows/NSIS.template.in): a 64-bit,
# per-user installer, which CMake's template is not.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_NSIS_PACKAGE_NAME "Пъзел 15")
set(CPACK_NSIS_DISPLAY_NAME "Пъзел 15")
set(CPACK_NSIS_INSTALLED_ICON_NAME "puzzle15.exe")
set(CPACK_NSIS_MUI_ICON "${PUZZLE15_ICO}")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE PUZZLE15_COPYRIGHT_LINE REGEX "^Copyright" LIMIT_COUNT 1)
set(CPACK_PUZZLE15_COPYRIGHT "${PUZZLE15_COPYRIGHT_LINE}")
set(CPACK_PUZZLE15_VERSION_QUAD "${PUZZLE15_VERSION_QUAD}")
set(CPACK_PUZZLE15_EXE "${PROJECT_BINARY_DIR}/puzzle15.exe")
set(CPACK_PUZZLE15_PUBLISHER "${PUZZLE15_VENDOR}")
set(CPACK_PUZZLE15_VERSION_TEXT "${PUZZLE15_VERSION_TEXT}")
set(CPACK_PUZZLE15_SOURCE_DATE_EPOCH "${PUZZLE15_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/packaging/windows/cpack_windows.cmake")
