#!/usr/bin/env bash
# The files of a release, as scripts/release.sh leaves them in
# dist/puzzle15-VERSION/ (VERSION read from CMakeLists.txt): exactly the
# files docs/releasing.md names, each named for its version, system and
# architecture and holding what its name says; SHA256SUMS right for all of
# them; the Debian packages of each release built on that release (Debian
# 13's ask for the t64 libraries), alike in their files and passed by
# lintian; the Windows program in its zip; the site's zip the same files as
# the site CI tested (build-web/); the notes the changelog's.
#
#   tests/release/check_release.sh            the checks above
#   tests/release/check_release.sh --install  and then each amd64 package
#       installed with apt into a fresh chroot of its release, where the
#       program shows its window (the screen harness's start-up scenario)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
LC_COLLATE=C
fail() { echo "FAIL: $*" >&2; exit 1; }

read -r major minor < <(sed -n 's/^project(puzzle15 VERSION \([0-9]*\)\.\([0-9]*\).*/\1 \2/p' "$root/CMakeLists.txt")
version=$(printf '%d.%02d' "$major" "$minor")
dist=$root/dist/puzzle15-$version
name=puzzle15-$version

# In a chroot of a release (scripts/in-debian.sh): that release's amd64
# package, installed as a user installs it, and its window.
if [[ ${1:-} == --install-here ]]; then
    number=$2
    "$root/scripts/deps.sh" --only xvfb xauth xdotool x11-utils imagemagick python3
    apt-get install -y -qq "$dist/$name-debian$number-amd64.deb" >/dev/null
    installed=$(dpkg-query -W -f='${Version}' puzzle15)
    [[ $installed == "$version-1~deb$number" ]] || fail "apt installed puzzle15 $installed"
    echo "release: installed puzzle15 $installed on Debian $number"
    exec /usr/bin/python3 "$root/tests/screen/scenarios.py" native /usr/games/puzzle15 --only start-up \
        --plugins /usr/lib/x86_64-linux-gnu/qt6/plugins --lsan-suppressions "$root/tests/e2e/lsan.supp"
fi

[[ -d $dist ]] || fail "no $dist: run scripts/release.sh"
"$root/scripts/deps.sh" --only unzip lintian file dpkg-dev
expected=()
for number in 12 13; do
    for arch in amd64 arm64 armhf; do
        expected+=("$name-debian$number-$arch.deb")
    done
done
expected+=("$name-web-wasm.zip" "$name-win64-setup.exe" "$name-win64.exe" "$name-win64.zip" RELEASE-NOTES.md SHA256SUMS)
found=("$dist"/*)
found=("${found[@]##*/}")
[[ $(printf '%s\n' "${found[@]}") == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
    fail "the release holds: ${found[*]}"

# Every file but the sums, each once, and each right.
listed=$(awk '{ print $2 }' "$dist/SHA256SUMS")
[[ $listed == "$(printf '%s\n' "${expected[@]}" | grep -vx SHA256SUMS | sort)" ]] ||
    fail "SHA256SUMS lists: $listed"
(cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS) || fail "a file does not match SHA256SUMS"

# The packages. The program's processor, as its ELF header names it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
first_files=
for number in 12 13; do
    for arch in amd64 arm64 armhf; do
        deb=$dist/$name-debian$number-$arch.deb
        field() { dpkg-deb -f "$deb" "$1"; }
        [[ $(field Package) == puzzle15 ]] || fail "${deb##*/}: Package is $(field Package)"
        [[ $(field Version) == "$version-1~deb$number" ]] || fail "${deb##*/}: Version is $(field Version)"
        [[ $(field Architecture) == "$arch" ]] || fail "${deb##*/}: Architecture is $(field Architecture)"
        # Debian 13 renamed the Qt core library; a package built on Debian 12
        # names the old one.
        core=$(grep -o 'libqt6core6[a-z0-9]*' <<<"$(field Depends)")
        [[ $core == libqt6core6$([[ $number == 13 ]] && echo t64) ]] ||
            fail "${deb##*/} depends on $core: not built on Debian $number"
        dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/games/puzzle15 >"$work/program"
        elf=$(file -b "$work/program")
        case $arch in
            amd64) pattern='ELF 64-bit LSB .*x86-64' ;;
            arm64) pattern='ELF 64-bit LSB .*ARM aarch64' ;;
            armhf) pattern='ELF 32-bit LSB .*ARM, EABI5.*armhf' ;;
        esac
        grep -Eq "$pattern" <<<"$elf" || fail "${deb##*/}: the program is $elf"
        files=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sort)
        [[ -z $first_files || $files == "$first_files" ]] || fail "${deb##*/} holds other files than the first"
        first_files=$files
        report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges') || true
        if grep -E '^[EW]: ' <<<"$report"; then fail "lintian: ${deb##*/}"; fi
    done
done

# Windows: the program alone, the same program in the zip, the installer.
file -b "$dist/$name-win64.exe" | grep -q '^PE32+ executable (GUI) x86-64' || fail "the exe is $(file -b "$dist/$name-win64.exe")"
unzip -p "$dist/$name-win64.zip" puzzle15.exe | cmp -s - "$dist/$name-win64.exe" ||
    fail "the zip's puzzle15.exe is not $name-win64.exe"
# A listing goes to grep as a whole: grep -q stops reading at its match,
# and under pipefail a writer with more to write would fail of SIGPIPE.
grep -qx LICENSE <<<"$(unzip -Z1 "$dist/$name-win64.zip")" || fail "the zip has no LICENSE"
# A 64-bit NSIS installer: its data begins with NSIS's signature.
if ! file -b "$dist/$name-win64-setup.exe" | grep -q '^PE32+ executable (GUI) x86-64' ||
    ! grep -qa NullsoftInst "$dist/$name-win64-setup.exe"; then
    fail "the setup is no NSIS installer for 64-bit Windows"
fi

# The site: at the top of its zip, file for file the site that CI tested.
site=$root/build-web
entries=$(unzip -Z1 "$dist/$name-web-wasm.zip")
[[ $entries == "$(cd "$site" && printf '%s\n' *)" ]] || fail "the site's zip holds: $entries"
for entry in $entries; do
    unzip -p "$dist/$name-web-wasm.zip" "$entry" | cmp -s - "$site/$entry" || fail "the zip's $entry is not build-web's"
done
for needed in index.html puzzle15.wasm puzzle15.wasm.br puzzle15.wasm.gz sw.js serif.woff2 manifest.webmanifest; do
    grep -qx "$needed" <<<"$entries" || fail "the site's zip lacks $needed"
done

# The notes: the version, and the changelog's entry as packaging/ has it.
notes=$dist/RELEASE-NOTES.md
head -1 "$notes" | grep -qx "# Пъзел 15 $version" || fail "the notes begin: $(head -1 "$notes")"
entry=$(sed -n 's/^  \* //p' "$root/packaging/changelog.in" | sed -n 1p)
grep -qF -- "* $entry" "$notes" || fail "the notes lack the changelog's '$entry'"
for file in "${expected[@]}"; do
    [[ $file == @(RELEASE-NOTES.md|SHA256SUMS) ]] || grep -qF "\`$file\`" "$notes" || fail "the notes do not name $file"
done
echo "release: the ${#expected[@]} files of $name are right"

if [[ ${1:-} == --install ]]; then
    for entry in bookworm:12 trixie:13; do
        "$root/scripts/in-debian.sh" --output "dist" "${entry%:*}" tests/release/check_release.sh --install-here "${entry#*:}"
    done
fi
