# Cross-compiling for 64-bit ARM Linux (Debian's arm64: Raspberry Pi 3, 4
# and 5 on a 64-bit system, ARM laptops) with Debian's cross compilers.
# Programs built here run under qemu's user emulation, which is how CTest
# runs the tests.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
