# Cross-compiling for 64-bit ARM Linux (Debian's arm64: Raspberry Pi 3, 4
# and 5 on a 64-bit system, ARM laptops) with Debian's cross compilers, against
# the arm64 libraries that multiarch installs beside the build machine's.
# Programs built here run under qemu's user emulation, which is how CTest
# runs the tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
set(CMAKE_AR ${CROSS_TRIPLET}-gcc-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${CROSS_TRIPLET}-gcc-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${CROSS_TRIPLET}-strip CACHE FILEPATH "")
set(PKG_CONFIG_EXECUTABLE ${CROSS_TRIPLET}-pkg-config CACHE FILEPATH "")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
