#!/usr/bin/python3
"""The built site in Debian's Chromium, headless, through selenium: what only
the page has (the harness's scenarios play the game itself, in each engine).

    tests/web/tst_site.py [SITE]        (build-web/ of the checkout)

Each test serves the site with scripts/web.sh --serve and opens a browser of
its own on it; it judges by the screenshot, by Chromium's accessibility tree
and by what went over the network; and where PUZZLE15_AXE_CORE names the
script of axe-core (npm's axe-core, axe.min.js), by that audit too.
"""

import base64
import gzip
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageChops
from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import website as web  # noqa: E402

sys.path.insert(0, os.path.join(web.ROOT, "tests", "screen"))
import contrast  # noqa: E402
import design  # noqa: E402
from browser import ChromiumDriver  # noqa: E402
from scenarios import Run  # noqa: E402

SITE = web.site_dir()
TIMEOUT = 60
with open(os.path.join(web.ROOT, "resources", "texts.json"), encoding="utf-8") as f:
    TEXTS = json.load(f)
TILE = re.compile(r"^(?:Плочка (\d+)|Празно поле), ред (\d+), колона (\d+)$")
WINDOW = design.Scale(96).point(*design.CLIENT)  # CSS pixels at 100 %
WINDOW_RECT = "document.querySelector('#screen > div.window').getBoundingClientRect()"
DESKTOP = {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False}


def eventually(probe, what, timeout=20):
    """The first true value of PROBE() within TIMEOUT seconds."""
    deadline = time.monotonic() + timeout
    while not (value := probe()):
        if time.monotonic() > deadline:
            raise AssertionError("%s: not within %s s" % (what, timeout))
        time.sleep(0.1)
    return value


def window_box(image):
    """The box of the window's lavender in a screenshot (x0, y0, x1, y1), or None."""
    ink = ImageChops.difference(image, Image.new("RGB", image.size, design.LAVENDER))
    spread = ImageChops.lighter(ImageChops.lighter(*ink.split()[:2]), ink.split()[2])
    return spread.point(lambda v: 255 if v == 0 else 0).getbbox()


def tiles(tree):
    """The board in the tree: each tile's number (0 the blank) to its (row, column)."""
    board = {}
    for node in tree:
        match = TILE.match(node["name"]) if node["role"] == "button" else None
        if match:
            board[int(match[1] or 0)] = (int(match[2]), int(match[3]))
    return board


class Browser(unittest.TestCase):
    def setUp(self):
        self.server, self.chromium = web.Server(SITE), None

    def tearDown(self):
        if self.chromium:
            self.chromium.quit()
        self.server.stop()

    def open(self, *flags, metrics=DESKTOP, options=None):
        self.chromium = web.Chromium(*flags, options=options)
        self.driver = self.chromium.driver
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
        self.driver.get(self.server.url)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def screenshot(self):
        return Image.open(io.BytesIO(base64.b64decode(self.cdp("Page.captureScreenshot")["data"]))).convert("RGB")

    def tree(self):
        """What a screen reader gets: role, name, value and properties of each node shown."""
        return [{"role": n["role"]["value"], "name": n.get("name", {}).get("value", ""),
                 "value": n.get("value", {}).get("value"), "id": n["nodeId"], "parent": n.get("parentId"),
                 **{p["name"]: p["value"].get("value") for p in n.get("properties", [])}}
                for n in self.cdp("Accessibility.getFullAXTree")["nodes"] if not n.get("ignored")]

    def shown(self, size=WINDOW, within=0):
        """The screenshot once the window of SIZE device pixels (give or take
        WITHIN) shows with its 16 tiles; and the window's box in it."""
        def probe():
            image = self.screenshot()
            box = window_box(image)
            return (box and abs(box[2] - box[0] - size[0]) <= within and abs(box[3] - box[1] - size[1]) <= within
                    and len(tiles(self.tree())) == 16 and (image, box))
        return eventually(probe, "the window of %gx%g with its board" % size, TIMEOUT)

    def text(self):
        return " ".join(node["name"] for node in self.tree())

    def emulate(self, media):
        """The user's preferences as the page reads them: {"prefers-contrast": "more"}, say."""
        self.cdp("Emulation.setEmulatedMedia", features=[{"name": k, "value": v} for k, v in media.items()])

    def board(self, size=16):
        """The accessibility tree once it holds a board of SIZE tiles."""
        return eventually(lambda: (lambda tree: len(tiles(tree)) == size and tree)(self.tree()),
                          "a board of %d tiles" % size)


class Page(Browser):
    def test_bulgarian_and_every_file_from_the_site(self):
        options = webdriver.ChromeOptions()
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        self.open(options=options)
        self.shown()
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "bg")
        eventually(lambda: self.driver.execute_script("return !!navigator.serviceWorker.controller"),
                   "the service worker in charge")
        # What the page and its worker asked for (the browser's own pages aside).
        events = [json.loads(entry["message"])["message"] for entry in self.driver.get_log("performance")]
        urls = [e["params"]["request"]["url"] for e in events if e["method"] == "Network.requestWillBeSent"
                and not e["params"].get("documentURL", "").startswith("chrome")]
        self.assertTrue({"puzzle15.wasm", "serif.woff2"} <= {u.rsplit("/", 1)[-1] for u in urls}, urls)
        self.assertEqual([u for u in urls if not u.startswith(self.server.url)], [])

    def test_the_manifest_makes_an_installable_app(self):
        self.open()
        self.shown()
        self.assertEqual(eventually(lambda: self.cdp("Page.getInstallabilityErrors"), "an answer"),
                         {"installabilityErrors": []})
        manifest = json.loads(self.cdp("Page.getAppManifest")["data"])
        self.assertEqual((manifest["name"], manifest["lang"], manifest["display"]), ("Пъзел 15", "bg", "standalone"))
        for icon in manifest["icons"]:
            with open(os.path.join(SITE, icon["src"]), "rb") as f:
                self.assertEqual("%dx%d" % Image.open(f).size, icon["sizes"], icon["src"])
        self.assertEqual(sorted(i["sizes"] for i in manifest["icons"]), ["192x192", "512x512"])

    def test_the_compressed_copies_hold_the_files(self):
        copies = sorted(name for name in os.listdir(SITE) if name.endswith((".br", ".gz")))
        self.assertTrue({"index.html.br", "index.html.gz", "puzzle15.wasm.br", "puzzle15.wasm.gz"} <= set(copies), copies)
        for name in copies:
            path = os.path.join(SITE, name)
            with open(path[:-3], "rb") as original:
                if name.endswith(".gz"):
                    with gzip.open(path) as f:
                        self.assertEqual(f.read(), original.read(), name)
                else:
                    unpacked = subprocess.run(["brotli", "-d", "-c", path], check=True, stdout=subprocess.PIPE)
                    self.assertEqual(unpacked.stdout, original.read(), name)

    def test_ctrl_q_leaves_the_closed_message(self):
        self.open()
        self.shown()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("q").key_up(Keys.CONTROL).perform()
        eventually(lambda: "„Пъзел 15“ е затворен." in self.text(), "the message")
        self.assertIsNone(window_box(self.screenshot()))


class ScreenReader(Browser):
    def test_the_window_straight_from_the_start_and_after_a_move(self):
        self.open()
        self.shown()
        tree = self.tree()
        named = {(n["role"], n["name"].strip()): n for n in tree}
        for name in TEXTS["Command2"]:
            self.assertIn(("button", name), named)
        # The three sizes, one group: in the frame "Брой", one of them on.
        group = named[("group", TEXTS["Frame1"])]["id"]
        parents = {n["id"]: n["parent"] for n in tree}
        for name, on in zip(TEXTS["Option1"], ("false", "true", "false")):
            radio = named[("radio", name)]
            self.assertEqual(radio["checked"], on, name)
            ancestor = radio["parent"]
            while ancestor not in (group, None):
                ancestor = parents.get(ancestor)
            self.assertEqual(ancestor, group, "%s is in the frame" % name)
        self.assertEqual(named[("textbox", "Брой ходове")]["value"], "0")
        # The labels are text, not text boxes.
        for label in TEXTS["Label1"]:
            self.assertIn(("StaticText", label.strip()), named)
        self.assertEqual(sorted(n["name"] for n in tree if n["role"] == "textbox"), ["Брой ходове", "Описание"])
        # No button but the commands and the tiles: no screen reader's switch.
        board = tiles(tree)
        self.assertEqual(sorted(board), list(range(16)))
        self.assertEqual(len([n for n in tree if n["role"] == "button"]), len(TEXTS["Command2"]) + 16)
        self.assertEqual(sorted(board.values()), [(r, c) for r in range(1, 5) for c in range(1, 5)])

        # A click on a tile beside the blank: the two names swap places, the counter counts.
        row, column = board[0]
        neighbour = (row, column + 1) if column < 4 else (row, column - 1)
        number = next(k for k, cell in board.items() if cell == neighbour)
        self.driver.find_element(By.CSS_SELECTOR, '[aria-label^="Плочка %d,"]' % number).click()
        moved = eventually(lambda: (lambda b: b[0] == neighbour and b)(tiles(self.tree())), "the blank's new name")
        self.assertEqual(moved[number], (row, column))
        counter = [n for n in self.tree() if n["name"] == "Брой ходове"]
        self.assertEqual([n["value"] for n in counter], ["1"])


# The user's preferences that ask for more contrast, as Chromium emulates
# them; forced colours bring a dark or a light scheme of the system's, and
# win where both match.
MODES = {"the design": {}, "more contrast": {"prefers-contrast": "more"},
         "forced colours, dark": {"forced-colors": "active", "prefers-color-scheme": "dark"},
         "forced colours, light": {"forced-colors": "active", "prefers-color-scheme": "light"},
         "forced colours and more contrast, light":
             {"forced-colors": "active", "prefers-contrast": "more", "prefers-color-scheme": "light"}}


class Contrast(Browser):
    """The modes of more contrast: their colours judged from the shots, the
    blank's name and text, and the preference followed as it changes."""

    def test_every_text_and_tile_stands_out_in_each_mode(self):
        # The harness's judge (tests/screen/contrast.py), through its
        # browser driver, which brings the mode; its checks print as the
        # harness's do.
        for mode, media in MODES.items():
            if not media:
                continue  # the harness's scenarios judge the design
            with self.subTest(mode):
                print("--- %s (chromium)" % mode, flush=True)
                driver = ChromiumDriver(SITE, media=media)
                r = Run(driver)
                r.scenario = mode
                try:
                    contrast.play(r, mode)
                finally:
                    driver.close()
                self.assertEqual(r.failures, 0, "%s: the checks above" % mode)

    def texts(self):
        """Every text of the window's elements, as the page holds it."""
        return self.driver.execute_script("""
            var walk = document.createTreeWalker(document.getElementById('screen'), NodeFilter.SHOW_TEXT), texts = [];
            while (walk.nextNode())
                texts.push(walk.currentNode.data.trim());
            return texts;""")

    def check_blank(self, tree, mode):
        blank = [n for n in tree if n["role"] == "button" and n["name"].startswith("Празно поле")]
        self.assertEqual(len(blank), 1, mode)
        self.assertRegex(blank[0]["name"], r"^Празно поле, ред [1-4], колона [1-4]$", mode)
        # Nothing inside it for a screen reader or voice control to read.
        self.assertEqual([n for n in tree if n["parent"] == blank[0]["id"]], [], mode)
        self.assertNotIn("0", self.texts(), mode)

    def test_the_blank_is_named_for_its_cell_and_holds_no_text_in_every_mode(self):
        self.open()
        for mode, media in MODES.items():
            self.emulate(media)
            self.driver.refresh()
            self.check_blank(self.board(), mode + ", dealt")
            self.driver.find_element(By.XPATH, '//button[normalize-space()="%s"]' % TEXTS["Command2"][2]).click()
            self.check_blank(eventually(lambda: (lambda tree: tiles(tree)[0] == (4, 4) and tree)(self.tree()),
                                        "the solved board"), mode + ", frozen")

    def test_the_variant_follows_the_preference_as_it_changes(self):
        self.open()
        self.board()

        def numbers():
            """Each numbered tile's ink: the colour in the middle of it that
            stands farthest from the tiles' face."""
            image, tree = self.screenshot(), self.tree()
            x0, y0 = self.driver.execute_script("return (r => [r.x, r.y])(%s)" % WINDOW_RECT)
            scale, inks = design.Scale(96), []
            for number, (row, column) in tiles(tree).items():
                if number:
                    x, y, w, h = scale.area(*design.tile_number((row - 1) * 4 + column - 1))
                    middle = image.crop((x0 + x, y0 + y, x0 + x + w, y0 + y + h)).getdata()
                    inks.append(max(middle, key=lambda c: sum(abs(a - b) for a, b in zip(c, design.TILE))))
            return inks
        white, black = (lambda c: min(c) >= 215), (lambda c: max(c) <= 40)
        for media, ink, what in (({"prefers-contrast": "more"}, white, "white"), ({}, black, "black"),
                                 ({"prefers-contrast": "more"}, white, "white again")):
            self.emulate(media)
            eventually(lambda: all(map(ink, numbers())), "%s numbers" % what)


# axe-core's script (axe.min.js, from npm's axe-core), where it is installed.
AXE_CORE = os.environ.get("PUZZLE15_AXE_CORE", "")


@unittest.skipUnless(os.path.isfile(AXE_CORE), "PUZZLE15_AXE_CORE names no axe-core script")
class Audit(Browser):
    """axe-core's own reading of the page, as Lighthouse's audit does it."""

    def audit(self, rules):
        with open(AXE_CORE, encoding="utf-8") as f:
            self.driver.execute_script(f.read())
        self.driver.set_script_timeout(60)
        return self.driver.execute_async_script("""
            axe.run(document.getElementById('screen'), {runOnly: {type: 'rule', values: arguments[0]},
                                                        rules: {'label-content-name-mismatch': {enabled: true}}})
               .then(r => arguments[1](r.violations.map(v => v.id + ': ' + v.nodes.map(n => n.html).join(' '))));""",
                                                rules)

    def test_names_and_colours_as_axe_core_reads_them(self):
        # The design's tile numbers stand 3.8:1, short of axe's 4.5:1: its
        # colours are judged where the user asks for more contrast.
        self.open()
        for mode, media in (("the design", {}), ("more contrast", MODES["more contrast"])):
            self.emulate(media)
            self.driver.refresh()
            self.board()
            rules = ["label-content-name-mismatch"] + (["color-contrast"] if media else [])
            self.assertEqual(self.audit(rules), [], mode)

    def test_forced_colours_and_more_contrast_as_axe_core_reads_them(self):
        # Chromium's own high contrast (not its emulation, which axe reads
        # otherwise): forced colours, light, and more contrast.
        self.open("--force-high-contrast")
        self.board()
        self.assertEqual(self.audit(["label-content-name-mismatch", "color-contrast"]), [])


class Window(Browser):
    def test_450_by_346_at_100_percent_and_larger_with_the_browser_s_zoom(self):
        self.open()
        self.shown()
        # Chromium's zoom at 150 % gives the page 1.5 device pixels to a CSS
        # pixel and a viewport of two thirds the CSS pixels; Chrome's zoom
        # keys do not reach a headless browser, the emulation does the same.
        self.cdp("Emulation.setDeviceMetricsOverride", width=853, height=533, deviceScaleFactor=1.5, mobile=False)
        self.shown((675, 519))

    def test_sharp_at_twice_the_pixels(self):
        self.open()
        image, box = self.shown()
        normal = image.crop(box).convert("L")
        self.cdp("Emulation.setDeviceMetricsOverride", **dict(DESKTOP, deviceScaleFactor=2))
        image, box = self.shown((900, 692))
        sharp = image.crop(box).convert("L")

        def steepness(picture):  # the sum of the squared steps between neighbours in a row
            steps = ImageChops.difference(picture.crop((0, 0, picture.width - 1, picture.height)),
                                          picture.crop((1, 0, picture.width, picture.height)))
            return sum(step * step * count for step, count in enumerate(steps.histogram()))
        # Drawn for the device pixels, each edge is as steep as at 100 %:
        # about twice the steepness of the 100 % window enlarged, which an
        # enlargement cannot reach.
        enlarged = normal.resize(sharp.size, Image.BICUBIC)
        self.assertGreater(steepness(sharp), 1.5 * steepness(enlarged))

    def test_the_widest_caption_fits_in_the_window_s_font(self):
        # "Нерешима" leaves its button's red at both ends in the serif; a
        # wider font fills the button (the harness checks the title).
        self.open()
        image, (x0, y0, _, _) = self.shown()
        left, top, width, height = design.Scale(96).area(*design.UNSOLVABLE[1:5])
        button = image.crop((x0 + left + 3, y0 + top + 4, x0 + left + width - 3, y0 + top + height - 4))
        red = Image.new("RGB", button.size, design.UNSOLVABLE.colour)
        ink = ImageChops.difference(button, red).convert("L").point(lambda v: 255 if v > 40 else 0).getbbox()
        self.assertIsNotNone(ink, "no caption on the button")
        self.assertGreaterEqual(ink[0], 5, "the caption at the button's left end")
        self.assertGreaterEqual(button.width - ink[2], 5, "the caption at the button's right end")
        faces = self.driver.execute_script("return [...document.fonts].map(f => [f.family, f.status])")
        self.assertIn(["Times New Roman", "loaded"], faces)

    def test_on_a_phone_the_whole_window_and_a_tap(self):
        self.open(metrics={"width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True})
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        # Scaled to the width: 360 CSS pixels of 450, the height with it
        # (its edges fall inside device pixels, which are not all lavender).
        image, box = self.shown((1080, WINDOW[1] * 360 / WINDOW[0] * 3), within=3)
        self.assertEqual(box[0], 0)
        self.assertTrue(self.driver.execute_script(
            "return document.scrollingElement.scrollWidth <= innerWidth"), "the page scrolls sideways")
        row, column = tiles(self.tree())[0]
        neighbour = (row + 1, column) if row < 4 else (row - 1, column)
        tile = self.driver.find_element(By.CSS_SELECTOR, '[aria-label$=", ред %d, колона %d"]' % neighbour).rect
        x, y = tile["x"] + tile["width"] / 2, tile["y"] + tile["height"] / 2
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.cdp("Input.dispatchTouchEvent", type=kind, touchPoints=points)
        eventually(lambda: self.screenshot().getpixel((round(x * 3), round(y * 3))) == design.BLACK,
                   "the blank where the tile was tapped")

    def test_a_click_or_a_tap_on_an_option_s_caption_selects_it(self):
        self.open()
        self.board()
        # "3" clicked, then "5" tapped, each on its caption beside the round mark.
        self.driver.find_element(By.XPATH, '//span[normalize-space()="3"]').click()
        self.board(9)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        caption = self.driver.find_element(By.XPATH, '//span[normalize-space()="5"]').rect
        point = {"x": caption["x"] + caption["width"] / 2, "y": caption["y"] + caption["height"] / 2}
        for kind, points in (("touchStart", [point]), ("touchEnd", [])):
            self.cdp("Input.dispatchTouchEvent", type=kind, touchPoints=points)
        self.board(25)


class Offline(Browser):
    def visited(self):
        self.open()
        self.shown()
        eventually(lambda: self.driver.execute_script("return !!navigator.serviceWorker.controller"),
                   "the service worker in charge")

    def test_the_second_visit_needs_no_network(self):
        self.visited()
        # No server and no HTTP cache: only the service worker can answer.
        self.server.stop()
        self.cdp("Network.enable")
        self.cdp("Network.setCacheDisabled", cacheDisabled=True)
        self.driver.refresh()
        self.shown()

    def test_a_new_release_replaces_the_cached_one(self):
        copy = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, copy)
        shutil.copytree(SITE, copy, dirs_exist_ok=True)
        self.server.stop()
        self.server = web.Server(copy)
        self.visited()
        old = eventually(lambda: self.driver.execute_script("return caches.keys()"), "the release's cache")
        self.assertEqual(len(old), 1)
        # A new release: another page, and a service worker of another name.
        for name, old_text, new_text in (("sw.js", "'%s'" % old[0], "'%s-next'" % old[0]),
                                         ("index.html", "<head>", '<head><meta name="release" content="next">')):
            with open(os.path.join(copy, name), encoding="utf-8") as f:
                text = f.read()
            self.assertIn(old_text, text)
            with open(os.path.join(copy, name), "w", encoding="utf-8") as f:
                f.write(text.replace(old_text, new_text, 1))
        for compressed in ("index.html.br", "index.html.gz"):
            os.remove(os.path.join(copy, compressed))
        # The visit after it finds the new worker, which takes over and
        # clears the old cache; the one after that is the new release.
        self.driver.refresh()
        eventually(lambda: self.driver.execute_script("return caches.keys()") == [old[0] + "-next"],
                   "the new release's cache alone")
        self.driver.refresh()
        self.shown()
        self.assertEqual(self.driver.execute_script("return document.querySelector('meta[name=release]')?.content"),
                         "next")


class Unable(Browser):
    def test_without_javascript_a_message(self):
        options = webdriver.ChromeOptions()
        options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
        self.open(options=options)
        eventually(lambda: "„Пъзел 15“ работи в браузъра с JavaScript." in self.text(), "the message")
        self.assertIsNone(window_box(self.screenshot()))

    def test_without_webassembly_a_message(self):
        # A browser without WebAssembly, as old or locked-down ones are.
        self.chromium = web.Chromium()
        self.driver = self.chromium.driver
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source="delete window.WebAssembly;")
        self.driver.get(self.server.url)
        eventually(lambda: "не може да изпълни „Пъзел 15“" in self.text(), "the message")
        self.assertIsNone(window_box(self.screenshot()))


if __name__ == "__main__":
    # The site's folder, when given, comes first; the rest is unittest's.
    arguments = sys.argv[2:] if len(sys.argv) > 1 and os.path.isdir(sys.argv[1]) else sys.argv[1:]
    unittest.main(argv=[sys.argv[0]] + arguments, verbosity=2)
