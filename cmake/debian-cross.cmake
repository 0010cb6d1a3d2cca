# What the toolchain files for ARM Linux share: Debian's cross compilers and
# tools for the GNU triplet CROSS_TRIPLET, which the including file sets,
# with the architecture's libraries that multiarch installs beside the build
# machine's (found in /usr/lib/CROSS_TRIPLET without a separate root).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
set(CMAKE_AR ${CROSS_TRIPLET}-gcc-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${CROSS_TRIPLET}-gcc-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${CROSS_TRIPLET}-strip CACHE FILEPATH "")
set(PKG_CONFIG_EXECUTABLE ${CROSS_TRIPLET}-pkg-config CACHE FILEPATH "")
