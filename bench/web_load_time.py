#!/usr/bin/python3
"""Cold loads of the web build beside its floor in headless Chromium: the time
from the navigation's start to the first frame that shows the board.

    bench/web_load_time.py [SITE] [--runs N] [--raw]

SITE is the site's folder (build-web/), served on 127.0.0.1 by scripts/web.sh
--serve with its compressed copies (--raw: without them). The floor, a page
made here from the harness's design table (tests/screen/design.py), holds
only the window's lavender area and the board's sixteen squares: no page
shows the board sooner. Site and floor load in turn, N times each (10), each
in a new browser with a new profile (no HTTP cache, service worker or
compiled code) once it is done starting, which keeps both cores busy for up
to a second; a load on a busy machine is marked. A script added before the
page's own checks at every animation frame that the elements at the cells'
centres are black or the tiles' colour, one black, with the window's
lavender at its corners (centred in the viewport) and around the board: the
time is performance.now() in the first frame where that holds. Printed:
each load, the medians and the ratio site/floor.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

from selenium.webdriver.support.ui import WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tests", "web"), os.path.join(HERE, "..", "tests", "screen")]
import design  # noqa: E402
import website  # noqa: E402

CSS = design.Scale(96)  # CSS pixels at 100 %
WIDTH, HEIGHT = CSS.point(*design.CLIENT)
CELLS = [CSS.area(*design.cell_corner(i, 4), design.TILE_SIZE, design.TILE_SIZE) for i in range(16)]
LAVENDER, TILE, BLACK = ("rgb(%d, %d, %d)" % c for c in (design.LAVENDER, design.TILE, design.BLACK))

FLOOR = """<!doctype html><html lang="bg"><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>floor</title>
<style>html, body { margin: 0; height: 100%%; } body { display: flex; align-items: center; justify-content: center; }
#w { position: relative; width: %dpx; height: %dpx; background: %s; } #w div { position: absolute; }</style>
<div id="w">%s</div>""" % (WIDTH, HEIGHT, LAVENDER, "".join(
    '<div style="left: %dpx; top: %dpx; width: %dpx; height: %dpx; background: %s"></div>'
    % (cell + (BLACK if i == 15 else TILE,)) for i, cell in enumerate(CELLS)))

# The window's corners, the cells' centres, and points around the board.
WATCH = r"""(() => {
    const [width, height, cells, around] = %s;
    const colour = (x, y) => (e => e && getComputedStyle(e).backgroundColor)(document.elementFromPoint(x, y));
    const shown = (left, top) => {
        if (!around.every(([x, y]) => colour(left + x, top + y) === '%s'))
            return false;
        const seen = cells.map(([x, y]) => colour(left + x, top + y));
        return seen.every(c => c === '%s' || c === '%s') && seen.filter(c => c === '%s').length === 1;
    };
    const watch = () => shown((innerWidth - width) / 2, (innerHeight - height) / 2)
        ? window.puzzle15FirstBoard = performance.now() : requestAnimationFrame(watch);
    requestAnimationFrame(watch);
})();""" % ([WIDTH, HEIGHT, [[x + w // 2, y + h // 2] for x, y, w, h in CELLS],
             [[2, 2], [WIDTH - 3, 2], [2, HEIGHT - 3], [WIDTH - 3, HEIGHT - 3],
              [CELLS[0][0] - 4, CELLS[4][1]], [CELLS[3][0] + CELLS[3][2] + 4, CELLS[4][1]],
              [CELLS[1][0], CELLS[0][1] - 4], [CELLS[13][0], CELLS[13][1] + CELLS[13][3] + 4]]],
            LAVENDER, BLACK, TILE, BLACK)


def settle(seconds=10):
    """Waits for a fifth of a second with the CPUs 80 % idle: whether one came before the deadline."""
    deadline, before = time.monotonic() + seconds, None
    while time.monotonic() < deadline:
        with open("/proc/stat") as stat:
            ticks = [int(field) for field in stat.readline().split()[1:]]
        now = ticks[3] + ticks[4], sum(ticks)  # idle, all
        if before and now[0] - before[0] > 0.8 * (now[1] - before[1]):
            return True
        before = now
        time.sleep(0.2)
    return False


def cold_load(url):
    """Milliseconds to the first board in a new browser, and whether the machine was quiet before."""
    chromium = website.Chromium()
    try:
        chromium.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        quiet = settle()
        chromium.driver.get(url)
        return WebDriverWait(chromium.driver, 60, poll_frequency=0.05).until(
            lambda d: d.execute_script("return window.puzzle15FirstBoard"), "no board within 60 s: " + url), quiet
    finally:
        chromium.quit()


def main():
    parser = argparse.ArgumentParser(description="Cold loads of the site's first board beside the floor's.")
    parser.add_argument("site", nargs="?", default=os.path.join(HERE, "..", "build-web"), help="the site's folder")
    parser.add_argument("--runs", type=int, default=10, help="loads of each page (10)")
    parser.add_argument("--raw", action="store_true", help="serve the site without its .br and .gz copies")
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="puzzle15-bench-")  # the floor and the site
    with open(os.path.join(folder, "floor.html"), "w", encoding="utf-8") as floor:
        floor.write(FLOOR)
    shutil.copytree(args.site, os.path.join(folder, "site"),
                    ignore=shutil.ignore_patterns("*.br", "*.gz") if args.raw else None)
    server = website.Server(folder)
    print("site %s, %s" % (args.site, "raw" if args.raw else "compressed"))
    loads = []  # site, floor, quiet
    try:
        for run in range(args.runs):
            (site, site_quiet), (floor, floor_quiet) = cold_load(server.url + "site/"), cold_load(server.url + "floor.html")
            loads.append((site, floor, site_quiet and floor_quiet))
            print("load %2d: site %4.0f ms, floor %4.0f ms%s"
                  % (run + 1, site, floor, "" if loads[-1][2] else ", on a busy machine"), flush=True)
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    sites, floors, quiet = zip(*loads)
    site, floor = statistics.median(sites), statistics.median(floors)
    print("medians of %d: site %.0f ms, floor %.0f ms, site/floor %.2f (aim: 1.5 at most); %d on a busy machine"
          % (args.runs, site, floor, site / floor, quiet.count(False)))


if __name__ == "__main__":
    main()
