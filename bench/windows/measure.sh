#!/usr/bin/env bash
# Builds the bare Windows program (bare_window.cpp) with Debian's MinGW-w64
# and measures it beside the programs given, under Wine in Xvfb:
#
#   bench/windows/measure.sh [--pairs N] PROGRAM.exe [MORE.exe ...]
#
# The bare program is built here, with the cross compiler directly, rather
# than in the Windows build: the floor then does not change with the
# project's build settings, and any puzzle15.exe (another worktree's, an
# older build's) can be measured against the same one. Its file goes to
# $BARE_WINDOW_BUILD (default build-windows-bench/). Everything else is
# bench/windows/first_paint.py's; see docs/performance.md.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${BARE_WINDOW_BUILD:-$here/../../build-windows-bench}
mkdir -p "$out"
x86_64-w64-mingw32-windres -I "$here" "$here/bare_window.rc" -O coff -o "$out/bare_window.res.o"
nice x86_64-w64-mingw32-g++-win32 -std=c++17 -Wall -Wextra -Werror -Os -ffunction-sections -fdata-sections \
    -mwindows -static -s -Wl,--gc-sections -Wl,--no-insert-timestamp \
    -o "$out/bare_window.exe" "$here/bare_window.cpp" "$out/bare_window.res.o"
echo "bare_window.exe: $(stat -c %s "$out/bare_window.exe") bytes" >&2

pairs=()
if [[ ${1:-} == --pairs ]]; then
    pairs=(--pairs "$2")
    shift 2
fi
exec /usr/bin/python3 "$here/first_paint.py" "${pairs[@]}" "$out/bare_window.exe" "$@"
