# Cross-compiling for 32-bit ARM Linux (Debian's armhf: ARMv7 and later,
# Raspberry Pi 2, 3, 4 and 5 on a 32-bit system) with Debian's cross
# compilers. Debian's armhf code does not run on the ARMv6 of the first Pi
# and the Pi Zero. Programs built here run under qemu's user emulation,
# which is how CTest runs the tests.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CROSS_TRIPLET arm-linux-gnueabihf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
