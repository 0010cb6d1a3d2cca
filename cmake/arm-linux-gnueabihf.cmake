# Cross-compiling for 32-bit ARM Linux (Debian's armhf: ARMv7 and later,
# Raspberry Pi 2, 3, 4 and 5 on a 32-bit system) with Debian's cross
# compilers, against the armhf libraries that multiarch installs beside the
# build machine's. Debian's armhf code does not run on the ARMv6 of the
# first Pi and the Pi Zero.
# Programs built here run under qemu's user emulation, which is how CTest
# runs the tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CROSS_TRIPLET arm-linux-gnueabihf)
set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
set(CMAKE_AR ${CROSS_TRIPLET}-gcc-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${CROSS_TRIPLET}-gcc-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${CROSS_TRIPLET}-strip CACHE FILEPATH "")
set(PKG_CONFIG_EXECUTABLE ${CROSS_TRIPLET}-pkg-config CACHE FILEPATH "")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
