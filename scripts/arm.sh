#!/usr/bin/env bash
# Cross-builds Пъзел 15 for ARM Linux in a throw-away Debian chroot
# (scripts/in-debian.sh), with that release's cross compilers and its Qt for
# the architecture, into build-arm/RELEASE-ARCH/:
#   puzzle15                      the program
#   puzzle15_1.00-1~debNN_ARCH.deb  the Debian package (NN: 12 or 13)
#   commit                        the commit it was built from
#
#   scripts/arm.sh arm64                    on Debian 12 (bookworm)
#   scripts/arm.sh --release trixie armhf   on Debian 13
#   scripts/arm.sh --tests arm64            build, then test under qemu's
#                                           user emulation: the unit suites,
#                                           the package, the program's
#                                           window in Xvfb; then install the
#                                           package with apt into a fresh
#                                           chroot and start it there
#
# ARCH is arm64 (64-bit: Raspberry Pi 3, 4, 5 and ARM laptops) or armhf
# (32-bit ARMv7 and later: Raspberry Pi 2, 3, 4, 5). The first Pi and the Pi
# Zero are ARMv6, which Debian's armhf does not run on.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: $0 [--tests] [--release bookworm|trixie] arm64|armhf"
tests=no release=bookworm stage=outside arch=
while (($#)); do
    case $1 in
        --tests) tests=yes ;;
        --release) release=${2:?$usage}; shift ;;
        # Inside the chroot: the build (and its tests), or the fresh install.
        --build-here | --install-here) stage=$1 ;;
        arm64 | armhf) arch=$1 ;;
        *) echo "$usage" >&2; exit 2 ;;
    esac
    shift
done
[[ -n $arch ]] || { echo "$usage" >&2; exit 2; }
case $arch in
    arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64 ;;
    armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm ;;
esac
case $release in
    bookworm) debian=12 ;;
    trixie) debian=13 ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
out=build-arm/$release-$arch
deb=$out/puzzle15_1.00-1~deb${debian}_${arch}.deb
# What the screen harness needs to show the program's window and read it.
harness_packages=(qemu-user xvfb xauth xdotool x11-utils imagemagick python3)

# The architecture's packages beside the build machine's (multiarch).
add_architecture() {
    grep -qx "$arch" <<<"$(dpkg --print-foreign-architectures)" || dpkg --add-architecture "$arch"
    # deps.sh updates apt's lists only when something is missing; a new
    # architecture always is.
}

# The program's window, started by the emulator, as the harness's start-up
# scenario expects it.
check_window() {
    /usr/bin/python3 "$here/tests/screen/scenarios.py" native "$1" --emulator "$qemu" --only start-up \
        --plugins "/usr/lib/$triplet/qt6/plugins" --lsan-suppressions "$here/tests/e2e/lsan.supp"
}

case $stage in
--build-here)
    add_architecture
    packages=(cmake make dpkg-dev file lintian crossbuild-essential-"$arch"
              qt6-base-dev:"$arch" libgl-dev:"$arch" qt6-base-dev-tools)
    if [[ $tests == yes ]]; then
        # As scripts/deps.sh --tests names them, for the tests a cross build
        # has (tests/CMakeLists.txt).
        packages+=(qt6-base-private-dev:"$arch" locales fonts-liberation desktop-file-utils appstream
                   man-db groff-base "${harness_packages[@]}")
    fi
    "$here/scripts/deps.sh" --only "${packages[@]}"
    rm -f "$here/$out/commit"
    started=$SECONDS
    cmake -S "$here" -B "$here/$out" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/$triplet.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        -DBUILD_TESTING="$([[ $tests == yes ]] && echo ON || echo OFF)" >/dev/null
    cmake --build "$here/$out" -j2
    (cd "$here/$out" && cpack >cpack.log 2>&1) || { cat "$here/$out/cpack.log" >&2; exit 1; }
    echo "arm: $arch on $release built and packaged in $((SECONDS - started)) s:" \
        "$(stat -c %s "$here/$deb") bytes, Depends: $(dpkg-deb -f "$here/$deb" Depends)"
    if [[ $tests == yes ]]; then
        started=$SECONDS
        ctest --test-dir "$here/$out" --output-on-failure -j2
        echo "arm: tests under $qemu in $((SECONDS - started)) s"
    fi
    # The commit the package was built (and tested) from, which
    # scripts/release.sh asks before it takes the package.
    git -C "$here" rev-parse HEAD >"$here/$out/commit"
    ;;
--install-here)
    # A fresh system that has only the architecture added: apt takes the
    # package's dependencies, and what it recommends (the font), from the
    # archive, as `apt install ./puzzle15_1.00-1~deb12_arm64.deb` does for a user.
    add_architecture
    "$here/scripts/deps.sh" --only "${harness_packages[@]}"
    apt-get install -y -qq "$here/$deb" >/dev/null
    echo "arm: installed $(dpkg-query -W -f='${Package}:${Architecture} ${Version}' puzzle15)"
    # The window as it showed, in the build's folder.
    mkdir -p "$here/$out/screenshots"
    PUZZLE15_SCREENSHOT_DIR=$here/$out/screenshots check_window /usr/games/puzzle15
    ;;
outside)
    started=$SECONDS
    "$here/scripts/in-debian.sh" --output "$out" "$release" scripts/arm.sh --build-here \
        $([[ $tests == yes ]] && echo --tests) --release "$release" "$arch"
    if [[ $tests == yes ]]; then
        "$here/scripts/in-debian.sh" --output "$out" "$release" scripts/arm.sh --install-here \
            --release "$release" "$arch"
    fi
    echo "arm: $arch on $release: $((SECONDS - started)) s; the package: $here/$deb"
    ;;
esac
