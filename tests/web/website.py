"""What the web tests and the harness's browser drivers share: the built site
served on a free port of 127.0.0.1, and Debian's Chromium through
chromium-driver and selenium.
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True  # nothing written beside the sources

# Headless, and quiet on a machine whose only network is this one.
CHROMIUM_FLAGS = ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-size=1280,800")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Server:
    """scripts/web.sh --serve on a free port, for as long as it is wanted."""

    def __init__(self, site):
        self.port = free_port()
        self.url = "http://127.0.0.1:%d/" % self.port
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([os.path.join(ROOT, "scripts", "web.sh"), "--serve", str(self.port)],
                                        env=dict(os.environ, PUZZLE15_WEB_SITE=site),
                                        stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        end = time.monotonic() + 20
        while time.monotonic() < end:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        self.stop()
        raise TimeoutError("the server on port %d did not start" % self.port)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def selenium_driver(kind, options, executable, service):
    """A selenium driver started from the given driver program: by a Service
    in selenium 4.10 and later (Debian 13), by executable_path where the
    driver has no service= yet (Debian 12's 4.8: WebKitGTK)."""
    try:
        return kind(options=options, service=service(executable_path=executable))
    except TypeError:
        return kind(options=options, executable_path=executable)


class Chromium:
    """Debian's Chromium, headless, with a fresh profile: `driver` is the
    selenium driver. Its profile goes with quit()."""

    def __init__(self, *flags, options=None):
        self.profile = tempfile.mkdtemp(prefix="puzzle15-chromium-")
        options = options or webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS + ("--user-data-dir=" + self.profile,) + flags:
            options.add_argument(flag)
        try:
            self.driver = selenium_driver(webdriver.Chrome, options, "/usr/bin/chromedriver", ChromeService)
        except BaseException:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


def site_dir():
    """The site a test runs on: the folder given first on its command line,
    or the checkout's build-web/."""
    if len(sys.argv) > 1 and os.path.isdir(sys.argv[1]):
        return os.path.abspath(sys.argv[1])
    return os.path.join(ROOT, "build-web")
