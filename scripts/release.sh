#!/usr/bin/env bash
# Every file of a release of the current commit, into dist/puzzle15-VERSION/
# (docs/releasing.md):
#
#   puzzle15-VERSION-debianNN-ARCH.deb   Debian 12 and 13, amd64, arm64, armhf
#   puzzle15-VERSION-win64.exe           the Windows program alone
#   puzzle15-VERSION-win64.zip           ... with its licences
#   puzzle15-VERSION-win64-setup.exe     ... with its installer
#   puzzle15-VERSION-web-wasm.zip        the site, as a web server serves it
#   RELEASE-NOTES.md                     the changelog's entry, and the files
#   SHA256SUMS                           the checksums of all the others
#
# Each file is taken from where the script that makes it leaves it, after
# that script has been run for this commit:
#   - the ARM packages from build-arm/RELEASE-ARCH/, where CI's
#     `scripts/arm.sh --tests` builds and tests them; built here with
#     scripts/arm.sh (no tests) where they are missing or of another commit;
#   - the amd64 packages from build-dist/RELEASE-amd64/, built here, each in
#     a fresh chroot of its release (scripts/in-debian.sh), unless they are of
#     this commit already;
#   - the Windows files from build-windows/ (or PUZZLE15_WINDOWS_BUILD) and
#     the site from build-web/, by scripts/windows.sh and scripts/web.sh,
#     which find CI's builds up to date and build nothing anew.
# The site is Debian 12's build (emscripten 3.1.6), the one that CI tests
# on the machine itself and that docs/performance.md measures.
#
# It needs a clean working tree: the chroots build the commit, not the tree.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
# File names in one order wherever it runs.
LC_COLLATE=C
usage="usage: $0"
# Debian's releases, each with its number, which names its packages.
releases=(bookworm:12 trixie:13)

# The version as the program shows it: project(VERSION 1.0) is "1.00".
read -r major minor < <(sed -n 's/^project(puzzle15 VERSION \([0-9]*\)\.\([0-9]*\).*/\1 \2/p' CMakeLists.txt)
version=$(printf '%d.%02d' "$major" "$minor")

# Inside a chroot of RELEASE (scripts/in-debian.sh): the amd64 package, a
# Release build as scripts/arm.sh makes the ARM ones.
if [[ ${1:-} == --deb-here ]]; then
    release=${2:?$usage}
    out=build-dist/$release-amd64
    scripts/deps.sh --only g++ make cmake qt6-base-dev libgl-dev dpkg-dev file
    rm -f "$out/commit"
    cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    cmake --build "$out" -j2 --target puzzle15
    (cd "$out" && cpack >cpack.log 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
    git rev-parse HEAD >"$out/commit"
    exit 0
fi
(($# == 0)) || { echo "$usage" >&2; exit 2; }

if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "release: the working tree has uncommitted changes; commit them first" >&2
    exit 1
fi
commit=$(git rev-parse HEAD)
started=$SECONDS
lap=$SECONDS
laps=()
timed() {
    "$@"
    laps+=("$*: $((SECONDS - lap)) s")
    lap=$SECONDS
}
# Whether DIR holds what was built from this commit.
current() { [[ -f $1/commit && $(cat "$1/commit") == "$commit" ]]; }

for entry in "${releases[@]}"; do
    release=${entry%:*}
    current "build-dist/$release-amd64" ||
        timed scripts/in-debian.sh --output "build-dist/$release-amd64" "$release" scripts/release.sh --deb-here "$release"
    for arch in arm64 armhf; do
        current "build-arm/$release-$arch" || timed scripts/arm.sh --release "$release" "$arch"
    done
done
# The release's date, midnight UTC (cmake/reproducible.cmake).
epoch=$(sed -n 's/^set(PUZZLE15_RELEASE_EPOCH \([0-9]*\))/\1/p' cmake/reproducible.cmake)
windows=${PUZZLE15_WINDOWS_BUILD:-$here/build-windows}
# cpack makes the zip anew each time: its entries dated at the release.
timed env PUZZLE15_WINDOWS_BUILD="$windows" SOURCE_DATE_EPOCH="$epoch" scripts/windows.sh
timed scripts/web.sh

dist=dist/puzzle15-$version
rm -rf "$dist"
mkdir -p "$dist"
for entry in "${releases[@]}"; do
    release=${entry%:*} number=${entry#*:}
    for arch in amd64 arm64 armhf; do
        folder=build-arm/$release-$arch
        [[ $arch != amd64 ]] || folder=build-dist/$release-amd64
        # Debian's own name has a tilde, which some release pages turn into
        # a dot; the file's name says the same without it.
        cp "$folder/puzzle15_$version-1~deb${number}_$arch.deb" "$dist/puzzle15-$version-debian$number-$arch.deb"
    done
done
cp "$windows/puzzle15.exe" "$dist/puzzle15-$version-win64.exe"
cp "$windows/puzzle15-$version-win64.zip" "$windows/puzzle15-$version-win64-setup.exe" "$dist/"

# The site's files at the top of the zip, in the order of their names, each
# dated at the release's midnight and readable by
# all: the same zip from the same files, wherever and whenever it is made.
/usr/bin/python3 - "${PUZZLE15_WEB_SITE:-build-web}" "$dist/puzzle15-$version-web-wasm.zip" "$epoch" <<'EOF'
import os, sys, time, zipfile
site, target, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
with zipfile.ZipFile(target, "w") as archive:
    for name in sorted(os.listdir(site)):
        entry = zipfile.ZipInfo(name, time.gmtime(epoch)[:6])
        entry.external_attr = 0o100644 << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        with open(os.path.join(site, name), "rb") as f:
            archive.writestr(entry, f.read(), compresslevel=9)
EOF

# The release notes: the changelog's latest entry, as Debian 12's amd64
# package carries it, and what each file is for.
changelog=$(dpkg-deb --fsys-tarfile "$dist/puzzle15-$version-debian12-amd64.deb" |
    tar -xO ./usr/share/doc/puzzle15/changelog.Debian.gz | gzip -dc)
{
    echo "# Пъзел 15 $version"
    echo
    # The entry's lines between its heading and its signature, unindented.
    awk 'NR > 1 && /^ -- / { exit } NR > 1 { sub(/^  /, ""); print }' <<<"$changelog" |
        sed '/./,$!d' | tac | sed '/./,$!d' | tac
    echo
    echo "Which file is for which computer, and how to install it: README.md (README.bg.md in Bulgarian)."
    echo
    echo "| file | bytes |"
    echo "|---|---|"
    for file in "$dist"/*; do
        [[ $file != */RELEASE-NOTES.md ]] || continue
        echo "| \`${file##*/}\` | $(stat -c %s "$file") |"
    done
    echo
    echo "\`sha256sum -c SHA256SUMS\` checks the files. Built from commit $commit."
} >"$dist/RELEASE-NOTES.md"

files=("$dist"/*)
(cd "$dist" && sha256sum -- "${files[@]##*/}" >SHA256SUMS)

echo "release: $here/$dist"
stat -c '  %9s %n' "$dist"/*
printf 'release: %s\n' "${laps[@]}"
echo "release: all $((SECONDS - started)) s"
