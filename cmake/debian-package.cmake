# The Debian package: `cpack` in the build directory makes
# puzzle15_1.00-1~deb12_<architecture>.deb from what cmake/install.cmake
# installs, its library dependencies found by dpkg-shlibdeps. Where dpkg's
# tools are not on the PATH (another distribution), no package is made and
# PUZZLE15_DEBIAN_PACKAGE is OFF; the program builds and installs all the same.

# The Debian revision names the release the package is built on, as Debian's
# own backports do: 1.00-1~deb12 on Debian 12, 1.00-1~deb13 on Debian 13.
# apt tells the two apart and upgrades the first to the second (and either
# to a plain 1.00-1). The changelog's entry carries the same version.
set(PUZZLE15_DEBIAN_SUFFIX "")
if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release os_release REGEX "^(ID|VERSION_ID)=")
    if(os_release MATCHES "(^|;)ID=\"?(debian|raspbian)\"?(;|$)"
       AND os_release MATCHES "VERSION_ID=\"?([0-9]+)\"?")
        set(PUZZLE15_DEBIAN_SUFFIX "~deb${CMAKE_MATCH_1}")
    endif()
endif()
set(PUZZLE15_DEBIAN_REVISION "1${PUZZLE15_DEBIAN_SUFFIX}" CACHE STRING
    "The Debian package's revision: 1~debNN on Debian NN, else 1")
set(PUZZLE15_DEBIAN_VERSION "${PUZZLE15_VERSION_TEXT}-${PUZZLE15_DEBIAN_REVISION}")

# dpkg's tools, looked for on the PATH alone.
find_program(PUZZLE15_DPKG_ARCHITECTURE dpkg-architecture
             NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PATH)
if(NOT PUZZLE15_DPKG_ARCHITECTURE)
    message(STATUS "dpkg-architecture is not on the PATH: no Debian package is made here; "
                   "`cmake --install` installs the program")
    set(PUZZLE15_DEBIAN_PACKAGE OFF)
    return()
endif()
set(PUZZLE15_DEBIAN_PACKAGE ON)

set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${PUZZLE15_DEBIAN_REVISION}")
set(CPACK_PACKAGE_DESCRIPTION "The 15 puzzle on a 4x4 board, with 3x3 and 5x5 boards to choose from,
in one fixed Bulgarian window: new game, moves taken back one at a time,
the solved board, and the unsolvable board with tiles 14 and 15 exchanged.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${PUZZLE15_VENDOR}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The architecture the compiler builds for, named as dpkg names it: CPack
# would take the build machine's, which is wrong for a cross build (arm64,
# armhf). dpkg-architecture asks the compiler named in CC for its triplet.
execute_process(COMMAND ${CMAKE_COMMAND} -E env CC=${CMAKE_CXX_COMPILER}
                        ${PUZZLE15_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
# The window asks for Times New Roman; Liberation Serif stands in for it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
# The program in /usr/games and the changelog under the name Debian gives a
# revision's changelog; the archive's times from SOURCE_DATE_EPOCH (which
# CPack's DEB generator honours) unless cpack's caller sets it.
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/games_dir.cmake"
                            "${PROJECT_SOURCE_DIR}/packaging/debian_changelog.cmake")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/packaging/cpack_options.cmake")
set(CPACK_PUZZLE15_BINDIR "${CMAKE_INSTALL_BINDIR}")
set(CPACK_PUZZLE15_DOCDIR "${CMAKE_INSTALL_DOCDIR}")
set(CPACK_PUZZLE15_SOURCE_DATE_EPOCH "${PUZZLE15_SOURCE_DATE_EPOCH}")
