"""The web build in a browser, with the face of the other drivers (drivers.py):
the site served by scripts/web.sh --serve on a free port, a fresh browser and
profile opened on it at each start, input as the browser's own mouse and key
events (WebDriver actions), and shots from its screenshots, cut to the window
(#screen > div.window). Positions are device pixels, CSS pixels times the
page's device pixel ratio.

  chromium  Debian's Chromium, headless, through chromium-driver and selenium;
            the ratio by Emulation.setDeviceMetricsOverride, and the user's
            preferences when given (media: "prefers-contrast", "forced-colors",
            "prefers-color-scheme" and their values) by Emulation.setEmulatedMedia
  firefox   Firefox ESR, headless, through WebDriver BiDi (tests/web/bidi.py:
            Debian has no geckodriver); the ratio by its devPixelsPerPx
  webkit    WebKitGTK's MiniBrowser through WebKitWebDriver and selenium, in
            an X server of its own; a ratio of 1

The page shows the window's caption as its title and the window in the
middle of the viewport ("title", "placement", "centring"). A browser opened on
the page gives it the focus, and nothing here makes the page inactive
("active", not "focus"). The window has no frame, and Ctrl+Q closes it in
the page but ends no process: "frame" and "exit" stay out.
"""

import base64
import contextlib
import io
import os
import sys
import time

from PIL import Image as Picture
from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.service import Service as WebKitService

import design
from drivers import DriverError, Image, XDriver

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "web"))
import bidi  # noqa: E402
import website  # noqa: E402

# xdotool's key names, as the scenarios give them, as WebDriver's key values:
# a chord, held down in turn.
KEYS = {"Right": (Keys.ARROW_RIGHT,), "Left": (Keys.ARROW_LEFT,), "Up": (Keys.ARROW_UP,), "Down": (Keys.ARROW_DOWN,),
        "space": (Keys.SPACE,), "Tab": (Keys.TAB,), "shift+Tab": (Keys.SHIFT, Keys.TAB),
        "BackSpace": (Keys.BACKSPACE,), "F2": (Keys.F2,), "ctrl+n": (Keys.CONTROL, "n"),
        "ctrl+z": (Keys.CONTROL, "z"), "ctrl+q": (Keys.CONTROL, "q")}

# The page's own size: room around the window, as a browser's would give.
VIEWPORT = (1280, 800)
WINDOW = "#screen > div.window"
BOX = ("(w => w && (r => [r.x, r.y, r.width, r.height])(w.getBoundingClientRect()))(document.querySelector('%s'))"
       % WINDOW)
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


def picture(png):
    shot = Picture.open(io.BytesIO(png)).convert("RGB")
    return Image(shot.width, shot.height, shot.tobytes())


class BrowserDriver:
    capabilities = {"title", "placement", "centring", "active"}
    appearances = []
    errors = (OSError, TimeoutError)  # and each browser's own

    def __init__(self, site, ratio=1.0):
        self.scale, self.ratio = design.Scale(96, ratio), ratio
        # The page centres the window to the CSS pixel.
        self.centring = ((-ratio, ratio),) * 2
        self.browser = None
        try:
            self.server = website.Server(site)
        except (OSError, TimeoutError) as error:
            raise DriverError("the site is not served: %s" % error)

    def start(self, appearance=None):
        self.stop()
        try:
            self.open(self.server.url)
            deadline = time.monotonic() + 60
            while not self.box():
                if time.monotonic() > deadline:
                    raise TimeoutError("no window on the page")
                time.sleep(0.05)
        except self.errors as error:
            self.stop()
            raise DriverError("the page shows no window: %s" % error)

    def close(self):
        self.stop()
        self.server.stop()

    def box(self):
        """The window on the page, CSS pixels of the viewport (x, y, width,
        height); None while it has no size."""
        box = self.script(BOX)
        return box if box and box[2] > 0 and box[3] > 0 else None

    def shot(self):
        try:
            box = self.box() if self.browser else None
            shot = box and picture(self.capture(box))
        except self.errors:
            return None
        # All of the window or nothing: a device pixel for each it covers.
        if not shot or (shot.width, shot.height) != tuple(round(v * self.ratio) for v in box[2:]):
            return None
        return shot

    @contextlib.contextmanager
    def reporting(self):
        """The browser's own errors as the scenarios know them."""
        try:
            yield
        except self.errors as error:
            raise DriverError("%s: %s" % (type(error).__name__, error))

    def screen(self):
        with self.reporting():
            return picture(self.capture(None))

    def geometry(self):
        with self.reporting():
            return tuple(round(v * self.ratio) for v in self.box())

    def click(self, x, y):
        with self.reporting():
            left, top = self.box()[:2]
            self.pointer(left + x / self.ratio, top + y / self.ratio)

    def press(self, key):
        with self.reporting():
            self.keys(KEYS[key])

    def title(self):
        # The caption as written; the browser's tab shows it with its blanks
        # run together, as HTML shows any text.
        with self.reporting():
            return self.script("document.querySelector('title').textContent")


class SeleniumDriver(BrowserDriver):
    errors = BrowserDriver.errors + (WebDriverException,)

    def stop(self):
        if self.browser:
            try:
                self.browser.quit()
            except self.errors:
                pass
        self.browser = None

    def script(self, expression):
        return self.browser.execute_script("return " + expression)

    def pointer(self, x, y):
        # At once: selenium's pointer moves take 250 ms unless told.
        actions = ActionBuilder(self.browser, duration=0)
        actions.pointer_action.move_to_location(round(x), round(y)).pointer_down().pointer_up()
        actions.perform()

    def keys(self, keys):
        actions = ActionBuilder(self.browser, duration=0)
        for key in keys:
            actions.key_action.key_down(key)
        for key in reversed(keys):
            actions.key_action.key_up(key)
        actions.perform()


class ChromiumDriver(SeleniumDriver):
    name = "chromium"
    chromium = None  # website.Chromium, which keeps the profile

    def __init__(self, site, ratio=1.0, media=None):
        super().__init__(site, ratio)
        self.media = dict(media or {})

    def open(self, url):
        self.chromium = website.Chromium()
        self.browser = self.chromium.driver
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": self.ratio, "mobile": False})
        if self.media:
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": name, "value": value} for name, value in self.media.items()]})
        self.browser.get(url)

    def stop(self):
        if self.chromium:
            try:
                self.chromium.quit()
            except self.errors:
                pass
        self.chromium = self.browser = None

    def capture(self, box):
        # Cut by the browser, device pixels of the clip.
        clip = {"clip": dict(zip(("x", "y", "width", "height"), box), scale=1)} if box else {}
        return base64.b64decode(self.browser.execute_cdp_cmd("Page.captureScreenshot", clip)["data"])


class WebKitDriver(SeleniumDriver):
    name = "webkit"

    def __init__(self, site, ratio=1.0):
        if ratio != 1:
            raise DriverError("WebKit plays here at a device pixel ratio of 1")
        # The X server alone, without a program of its own.
        self.display = XDriver(design.Scale(96))
        try:
            super().__init__(site, ratio)
        except DriverError:
            self.display.close()
            raise

    def open(self, url):
        # WebKitWebDriver starts MiniBrowser in its own environment. WebKit
        # paints on threads of its own by default, and a tile painted anew
        # there may come out with a bevel's corner pixel in the other side's
        # colour: a board laid out again would not be the very board it was.
        # Painted on its main thread, it is.
        os.environ.update(DISPLAY=self.display.env["DISPLAY"], WEBKIT_SKIA_CPU_PAINTING_THREADS="0")
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        self.browser = website.selenium_driver(webdriver.WebKitGTK, options, "/usr/bin/WebKitWebDriver", WebKitService)
        self.browser.set_window_rect(0, 0, *VIEWPORT)
        self.browser.get(url)

    def close(self):
        try:
            super().close()
        finally:
            self.display.close()

    def capture(self, box):
        if not box:
            return self.browser.get_screenshot_as_png()
        return self.browser.find_element(By.CSS_SELECTOR, WINDOW).screenshot_as_png


class FirefoxDriver(BrowserDriver):
    name = "firefox"
    errors = BrowserDriver.errors + (bidi.BiDiError,)

    def open(self, url):
        self.browser = bidi.Firefox(url, *VIEWPORT, ratio=self.ratio)

    def stop(self):
        if self.browser:
            self.browser.close()
        self.browser = None

    def script(self, expression):
        return self.browser.evaluate(expression)

    def capture(self, box):
        return self.browser.screenshot(box)

    def pointer(self, x, y):
        self.browser.click(x, y)

    def keys(self, keys):
        self.browser.keys(keys)


DRIVERS = {"chromium": ChromiumDriver, "firefox": FirefoxDriver, "webkit": WebKitDriver}
