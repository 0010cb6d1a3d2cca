"""Debian's Firefox ESR, headless, driven through WebDriver BiDi, which it
speaks itself (--remote-debugging-port): Debian has no geckodriver.

    browser = Firefox("http://127.0.0.1:8015/")    # opened on the page
    browser.evaluate("document.title")
    png = browser.screenshot((x, y, width, height))  # PNG bytes
    browser.click(100, 80)
    browser.keys(["\\ue009", "z"])                   # W3C key values
    browser.close()

A fresh profile in a temporary folder for each Firefox(); every wait has a
deadline and raises TimeoutError when it passes.
"""

import base64
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

import websocket

# No first-run pages, updates or telemetry: a quiet browser that stays off
# the network.
PREFS = (("browser.shell.checkDefaultBrowser", "false"), ("browser.startup.homepage_override.mstone", '"ignore"'),
         ("datareporting.policy.dataSubmissionEnabled", "false"),
         ("toolkit.telemetry.reportingpolicy.firstRun", "false"), ("app.update.auto", "false"),
         ("app.update.enabled", "false"), ("browser.aboutwelcome.enabled", "false"),
         ("extensions.update.enabled", "false"))


class BiDiError(Exception):
    pass


def plain(remote):
    """A script result (a BiDi remote value) as a Python value."""
    kind = remote.get("type")
    if kind in ("array", "set"):
        return [plain(item) for item in remote.get("value", [])]
    if kind in ("object", "map"):
        return {(key if isinstance(key, str) else plain(key)): plain(value) for key, value in remote.get("value", [])}
    return None if kind in ("undefined", "null") else remote.get("value")


class Firefox:
    """Opened on the page's address, as from a link, so that the page has
    the focus (navigated to later, it would stay in the address bar), with a
    viewport of WIDTH by HEIGHT CSS pixels. RATIO is Firefox's own device
    pixels to a CSS pixel (layout.css.devPixelsPerPx, as on a high-density
    screen)."""

    def __init__(self, url, width=1280, height=800, ratio=1.0, binary="firefox-esr", timeout=60):
        self.profile, self.socket = tempfile.mkdtemp(prefix="puzzle15-firefox-"), None
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            for name, value in PREFS + (("layout.css.devPixelsPerPx", '"%g"' % ratio),):
                prefs.write('user_pref("%s", %s);\n' % (name, value))
        command = [binary, "--headless", "--no-remote", "--profile", self.profile, "--width", str(width),
                   "--height", str(height), "--remote-debugging-port", "0", url]
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, env=dict(os.environ, MOZ_HEADLESS="1"),
                                        start_new_session=True)
        # The port it chose is on its standard error; the rest is kept.
        self.log, found = [], threading.Event()

        def read_errors():
            for raw in self.process.stderr:
                self.log.append(raw.decode("utf-8", "replace"))
                address = re.search(r"WebDriver BiDi listening on (ws://\S+)", self.log[-1])
                if address and not found.is_set():
                    self.url = address[1]
                    found.set()
        threading.Thread(target=read_errors, daemon=True).start()
        try:
            if not found.wait(timeout):
                raise TimeoutError("firefox gave no WebDriver BiDi address:\n%s" % "".join(self.log[-20:]))
            self.socket = websocket.create_connection(self.url.rstrip("/") + "/session", timeout=30,
                                                      suppress_origin=True)
            self.next_id = 0
            self.call("session.new", {"capabilities": {}})
            self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
            # The viewport itself that size, whatever the browser's own bars take.
            self.call("browsingContext.setViewport", {"context": self.context,
                                                      "viewport": {"width": width, "height": height}})
        except BaseException:
            self.close()
            raise

    def call(self, method, params=None, timeout=60):
        self.next_id += 1
        deadline = time.monotonic() + timeout
        try:
            self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params or {}}))
            while time.monotonic() < deadline:
                self.socket.settimeout(max(deadline - time.monotonic(), 0.001))
                try:
                    answer = json.loads(self.socket.recv())
                except websocket.WebSocketTimeoutException:
                    continue
                if answer.get("id") == self.next_id:
                    if answer.get("type") == "error":
                        raise BiDiError("%s: %s: %s" % (method, answer.get("error"), answer.get("message")))
                    return answer.get("result", {})
        except (websocket.WebSocketException, OSError) as error:
            raise BiDiError("%s: %s" % (method, error))
        raise TimeoutError("no answer to %s within %s s" % (method, timeout))

    def evaluate(self, expression):
        result = self.call("script.evaluate", {"expression": expression, "target": {"context": self.context},
                                               "awaitPromise": True, "resultOwnership": "none"})
        if result.get("type") == "exception":
            raise BiDiError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return plain(result["result"])

    def screenshot(self, clip=None):
        """The viewport, or CLIP of it (x, y, width, height in CSS pixels),
        as PNG bytes of device pixels."""
        params = {"context": self.context}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), type="box")
        return base64.b64decode(self.call("browsingContext.captureScreenshot", params)["data"])

    def perform(self, source):
        self.call("input.performActions", {"context": self.context, "actions": [source]})
        self.call("input.releaseActions", {"context": self.context})

    def click(self, x, y):
        """The left button at (X, Y), CSS pixels of the viewport."""
        self.perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                      "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                                  {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def keys(self, values):
        """The keys held down in turn and let go in reverse: a chord."""
        self.perform({"type": "key", "id": "keyboard",
                      "actions": [{"type": "keyDown", "value": v} for v in values]
                      + [{"type": "keyUp", "value": v} for v in reversed(values)]})

    def close(self):
        try:
            if self.socket:
                try:
                    self.call("browser.close", timeout=10)
                except (BiDiError, TimeoutError):
                    pass
                self.socket.close()
        finally:
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)
