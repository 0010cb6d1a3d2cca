#!/usr/bin/env bash
# Builds Пъзел 15 for the browser into build-web/, a folder that any static
# web server serves as it is (docs/hosting.md), and serves it for a
# quick look:
#
#   scripts/web.sh                  build the site
#   scripts/web.sh --tests          build it, then test it: the screen
#                                   harness's scenarios in Chromium (at 100
#                                   and 200 %), Firefox ESR and WebKit, and
#                                   tests/web/ for what only the page has,
#                                   with docs/hosting.md's nginx and Apache
#                                   configurations
#   scripts/web.sh --serve [PORT]   serve build-web/ on http://127.0.0.1:PORT/
#                                   (8015 unless given), the compressed copies
#                                   to browsers that take them
#
# It installs what is missing (through apt-get, as root or with sudo) and
# builds with the release's own emscripten (Debian 12's 3.1.6, Debian 13's
# 3.1.69) in build-wasm/.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
# PUZZLE15_WEB_SITE names another folder to serve (a test's copy of the
# site, say) or to build into.
site=${PUZZLE15_WEB_SITE:-$here/build-web}

serve() {
    local port=${1:-8015}
    if [[ ! -d $site ]]; then
        echo "No site in $site: build it first with scripts/web.sh" >&2
        exit 1
    fi
    echo "Serving $site on http://127.0.0.1:$port/ (Ctrl+C ends)"
    # Python's own server, with WebAssembly's MIME type (which browsers
    # require to compile the program while it downloads) and the .br and
    # .gz copies sent as such to a browser that accepts them, dated so that
    # a browser can ask whether its copy is still current.
    exec /usr/bin/python3 -c '
import functools, http.server, os, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".woff2": "font/woff2",
                      ".webmanifest": "application/manifest+json"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = self.headers.get("Accept-Encoding", "")
        for suffix, coding in ((".br", "br"), (".gz", "gzip")):
            if coding in accepted and os.path.isfile(path + suffix):
                modified = self.date_time_string(int(os.stat(path + suffix).st_mtime))
                if self.headers.get("If-Modified-Since") == modified:
                    self.send_response(304)
                    self.end_headers()
                    return None
                body = open(path + suffix, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", coding)
                self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
                self.send_header("Last-Modified", modified)
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return body
        return super().send_head()

server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])),
                                         functools.partial(Handler, directory=sys.argv[1]))
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
' "$site" "$port"
}

tests=no
case ${1:-} in
    --serve) serve "${2:-}" ;;
    --tests) tests=yes ;;
    "") ;;
    *)
        echo "usage: $0 [--tests | --serve [PORT]]" >&2
        exit 2
        ;;
esac

# Liberation Serif 2, whose subset the page carries: Debian 12 packages it
# as fonts-liberation2, Debian 13 as fonts-liberation.
# shellcheck source=/dev/null
. /etc/os-release
font=fonts-liberation
if [[ ${ID:-} == debian && ${VERSION_ID:-99} -lt 13 ]]; then
    font=fonts-liberation2
fi
packages=(emscripten cmake make "$font" fonttools python3-brotli brotli)
if [[ $tests == yes ]]; then
    packages+=(chromium chromium-driver firefox-esr webkit2gtk-driver python3-selenium python3-pil
               python3-websocket xvfb xauth nginx apache2 libnginx-mod-http-brotli-static)
fi
"$here/scripts/deps.sh" --only "${packages[@]}"

# Debian's node looks for the modules that emscripten's tools use only in
# Debian's own folder when told to.
export NODE_PATH=/usr/share/nodejs
started=$(date +%s)
build=${PUZZLE15_WEB_BUILD:-$here/build-wasm}
mkdir -p "$build"
emcmake cmake -S "$here" -B "$build" \
    -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DBUILD_TESTING=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DPUZZLE15_SITE_DIR="$site" \
    >"$build/configure.log" 2>&1 || { tail -40 "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --parallel "${JOBS:-2}"
built=$(date +%s)

echo "The site, in $site (bytes: raw, gzip -9, brotli -q 11):"
for file in "$site"/*; do
    case $file in *.br | *.gz) continue ;; esac
    printf '  %-28s %9s' "${file##*/}" "$(stat -c %s "$file")"
    for copy in "$file.gz" "$file.br"; do
        [[ -f $copy ]] && printf ' %9s' "$(stat -c %s "$copy")"
    done
    echo
done
echo "The site after $((built - started)) s"

if [[ $tests == yes ]]; then
    # The program that raises a handler's error, for the console's report.
    cmake --build "$build" --parallel "${JOBS:-2}" --target report_error
    failed=0
    # Every scenario of the screen harness in each engine, and then what
    # only the page has.
    for ratio in 1 2; do
        /usr/bin/python3 "$here/tests/screen/scenarios.py" browser chromium "$site" --ratio "$ratio" || failed=1
    done
    for engine in firefox webkit; do
        /usr/bin/python3 "$here/tests/screen/scenarios.py" browser "$engine" "$site" || failed=1
    done
    /usr/bin/python3 "$here/tests/web/tst_site.py" "$site" || failed=1
    /usr/bin/python3 "$here/tests/web/tst_error_report.py" "$build" || failed=1
    /usr/bin/python3 "$here/tests/web/tst_servers.py" "$site" || failed=1
    echo "Tests done after $(($(date +%s) - built)) s more"
    exit "$failed"
fi
