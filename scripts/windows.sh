#!/usr/bin/env bash
# Builds Пъзел 15 for 64-bit Windows on Debian, into build-windows/:
#   puzzle15.exe                    the whole program in one file
#   puzzle15-1.00-win64.zip         the program with its licence
#   puzzle15-1.00-win64-setup.exe   the per-user installer
# on the Windows API alone, cross-built with MinGW-w64. It installs what is
# missing (through apt-get, as root or with sudo).
#
#   scripts/windows.sh            build
#   scripts/windows.sh --tests    build, then run the Windows tests under Wine
#                                 (the front end's and the C runtime's own,
#                                 the program played in Xvfb and read as a
#                                 screen reader reads it, the installer, a
#                                 second build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${PUZZLE15_WINDOWS_BUILD:-$here/build-windows}
tests=no
[[ ${1:-} == --tests ]] && tests=yes

packages=(cmake ninja-build file zip nsis
          g++-mingw-w64-x86-64-win32 gcc-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64)
if [[ $tests == yes ]]; then
    packages+=(wine64 xvfb xauth xdotool x11-utils imagemagick fonts-liberation python3-pefile doctest-dev)
fi
"$here/scripts/deps.sh" --only "${packages[@]}"

# configure_windows BUILD_DIR: the program (and, with --tests, its tests).
configure_windows() {
    cmake -S "$here" -B "$1" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        -DBUILD_TESTING="$([[ $tests == yes ]] && echo ON || echo OFF)" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$here/tests/windows/wine-run.sh;$1/wine" >"$1/configure.log" 2>&1 \
        || { tail -40 "$1/configure.log" >&2; exit 1; }
}
started=$(date +%s)
mkdir -p "$build"
configure_windows "$build"
cmake --build "$build" --parallel 2
(cd "$build" && cpack -C MinSizeRel >cpack.log 2>&1) || { tail -40 "$build/cpack.log" >&2; exit 1; }

exe=$build/puzzle15.exe
echo "puzzle15.exe: $(stat -c %s "$exe") bytes; imports: $(x86_64-w64-mingw32-objdump -p "$exe" \
    | sed -n 's/^\s*DLL Name: //p' | sort -f | tr '\n' ' ')"
ls -l "$build"/puzzle15-*-win64.zip "$build"/puzzle15-*-win64-setup.exe
echo "built in $(($(date +%s) - started)) s"

if [[ $tests == yes ]]; then
    # A second build of the same sources elsewhere, for the byte-for-byte
    # comparison (tests/windows/check_reproducible.sh).
    second=$build-second
    rm -rf "$second"
    mkdir -p "$second"
    configure_windows "$second"
    cmake --build "$second" --parallel 2 --target puzzle15 >"$second/build.log" 2>&1 \
        || { tail -40 "$second/build.log" >&2; exit 1; }
    ctest --test-dir "$build" --output-on-failure --timeout 900
fi
