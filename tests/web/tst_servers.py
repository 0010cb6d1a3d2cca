#!/usr/bin/python3
"""The nginx and Apache configurations of docs/hosting.md, as the page gives
them, with Debian's nginx and apache2 on 127.0.0.1: the program comes as
application/wasm, compressed with brotli or gzip to a client that asks for
it and plain to one that does not; every file, index.html and sw.js among
them, carries Cache-Control: no-cache and is answered with 304 when asked
again unchanged; and the page plays from each server in Chromium.

    tests/web/tst_servers.py [SITE]        (build-web/ of the checkout)

Run as root (as scripts/web.sh --tests runs it), since Apache's workers
take the www-data user; each server runs on a free port with a
configuration of its own in a temporary folder, and the system's are left
alone.
"""

import brotli
import gzip
import http.client
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.common.by import By

import website as web

SITE = web.site_dir()
HOSTING = os.path.join(web.ROOT, "docs", "hosting.md")
FOLDER = "/var/www/puzzle15"  # where the page's configurations put the site
PREFIX = "/puzzle15/"  # and at which address
TIMEOUT = 60
TILE = re.compile(r"^(?:Плочка (\d+)|Празно поле), ред (\d+), колона (\d+)$")


def documented(language):
    """The one block of LANGUAGE in docs/hosting.md."""
    with open(HOSTING, encoding="utf-8") as f:
        blocks = re.findall(r"^```%s\n(.*?)^```$" % language, f.read(), re.M | re.S)
    if len(blocks) != 1:
        raise AssertionError("docs/hosting.md has %d %s blocks, not one" % (len(blocks), language))
    return blocks[0]


def eventually(probe, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while not (value := probe()):
        if time.monotonic() > deadline:
            raise AssertionError("%s: not within %s s" % (what, timeout))
        time.sleep(0.1)
    return value


def nginx_config(work, site, port):
    return """
worker_processes 1;
pid %(work)s/nginx.pid;
error_log %(work)s/error.log;
include /etc/nginx/modules-enabled/*.conf;
events {}
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    client_body_temp_path %(work)s/body;
    server {
        listen 127.0.0.1:%(port)d;
%(page)s
    }
}
""" % {"work": work, "port": port, "page": documented("nginx").replace(FOLDER, site)}


def apache_config(work, site, port):
    modules = "/usr/lib/apache2/modules"
    return """
ServerRoot /etc/apache2
DefaultRuntimeDir %(work)s
PidFile %(work)s/apache2.pid
ErrorLog %(work)s/error.log
LogLevel warn
User www-data
Group www-data
ServerName 127.0.0.1
Listen 127.0.0.1:%(port)d
IncludeOptional mods-enabled/*.load
IncludeOptional mods-enabled/*.conf
<IfModule !rewrite_module>
    LoadModule rewrite_module %(modules)s/mod_rewrite.so
</IfModule>
<IfModule !headers_module>
    LoadModule headers_module %(modules)s/mod_headers.so
</IfModule>
DocumentRoot %(work)s/empty
%(page)s
""" % {"work": work, "port": port, "modules": modules, "page": documented("apache").replace(FOLDER, site)}


class Served:
    """One server, on a free port with its own configuration, serving a copy
    of the site that its workers can read."""

    def __init__(self, kind):
        self.work = tempfile.mkdtemp(prefix="puzzle15-%s-" % kind)
        os.chmod(self.work, 0o755)
        self.site = os.path.join(self.work, "puzzle15")
        shutil.copytree(SITE, self.site)
        os.mkdir(os.path.join(self.work, "empty"))
        for folder, _, files in os.walk(self.work):
            os.chmod(folder, 0o755)
            for name in files:
                os.chmod(os.path.join(folder, name), 0o644)
        self.port = web.free_port()
        config = os.path.join(self.work, kind + ".conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write((nginx_config if kind == "nginx" else apache_config)(self.work, self.site, self.port))
        if kind == "nginx":
            command = ["/usr/sbin/nginx", "-c", config, "-g", "daemon off;"]
        else:
            command = ["/usr/sbin/apache2", "-f", config, "-DFOREGROUND"]
        env = dict(os.environ, APACHE_RUN_DIR=self.work, APACHE_LOCK_DIR=self.work, APACHE_LOG_DIR=self.work,
                   APACHE_PID_FILE=os.path.join(self.work, "apache2.pid"),
                   APACHE_RUN_USER="www-data", APACHE_RUN_GROUP="www-data")
        self.log = open(os.path.join(self.work, "output.log"), "wb")
        self.process = subprocess.Popen(command, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL)
        try:
            eventually(self.answers, "%s on port %d" % (kind, self.port), 20)
        except AssertionError:
            self.stop()
            raise

    def answers(self):
        if self.process.poll() is not None:
            raise AssertionError("the server ended: %s" % self.errors())
        try:
            return self.get(PREFIX)[0] == 200
        except OSError:
            return False

    def errors(self):
        text = ""
        for name in ("output.log", "error.log"):
            path = os.path.join(self.work, name)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    text += f.read()
        return text

    def get(self, path, **headers):
        """Status, headers (lower-case names) and body of PATH."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            connection.request("GET", path, headers=headers)
            response = connection.getresponse()
            return response.status, {k.lower(): v for k, v in response.getheaders()}, response.read()
        finally:
            connection.close()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.work, ignore_errors=True)


def file_bytes(name):
    with open(os.path.join(SITE, name), "rb") as f:
        return f.read()


class Server:
    kind = None

    def setUp(self):
        self.server = Served(self.kind)

    def tearDown(self):
        self.server.stop()

    def check_coding(self, name, coding, decode):
        status, headers, body = self.server.get(PREFIX + name, **{"Accept-Encoding": coding})
        self.assertEqual(status, 200, name)
        self.assertEqual(headers.get("content-encoding"), coding, name)
        self.assertIn("accept-encoding", headers.get("vary", "").lower(), name)
        self.assertEqual(decode(body), file_bytes(name), name)
        return headers

    def test_the_program_as_webassembly_compressed_to_a_client_that_asks(self):
        for coding, decode in (("br", brotli.decompress), ("gzip", gzip.decompress)):
            headers = self.check_coding("puzzle15.wasm", coding, decode)
            self.assertEqual(headers.get("content-type"), "application/wasm", coding)
        # A browser's own list, and none at all.
        status, headers, body = self.server.get(PREFIX + "puzzle15.wasm",
                                                **{"Accept-Encoding": "gzip, deflate, br, zstd"})
        self.assertEqual((status, headers.get("content-encoding")), (200, "br"))
        status, headers, body = self.server.get(PREFIX + "puzzle15.wasm", **{"Accept-Encoding": "identity"})
        self.assertEqual((status, headers.get("content-type")), (200, "application/wasm"))
        self.assertNotIn("content-encoding", headers)
        self.assertEqual(body, file_bytes("puzzle15.wasm"))

    def test_the_page_compressed_as_html(self):
        for path in ("", "index.html"):
            status, headers, body = self.server.get(PREFIX + path, **{"Accept-Encoding": "br"})
            self.assertEqual((status, headers.get("content-encoding")), (200, "br"), path)
            self.assertEqual(headers.get("content-type", "").split(";")[0], "text/html", path)
            self.assertNotIn("content-language", headers, path)
            self.assertEqual(brotli.decompress(body), file_bytes("index.html"), path)

    def test_every_file_asked_anew_and_304_when_unchanged(self):
        for name, coding in (("", "br"), ("index.html", "gzip"), ("sw.js", "gzip"), ("puzzle15.wasm", "br"),
                             ("serif.woff2", "br")):
            status, headers, _ = self.server.get(PREFIX + name, **{"Accept-Encoding": coding})
            self.assertEqual(status, 200, name)
            self.assertEqual(headers.get("cache-control"), "no-cache", name)
            again = {"Accept-Encoding": coding}
            if "etag" in headers:
                again["If-None-Match"] = headers["etag"]
            else:
                again["If-Modified-Since"] = headers["last-modified"]
            status, headers, body = self.server.get(PREFIX + name, **again)
            self.assertEqual((status, body), (304, b""), name)
        status, headers, body = self.server.get(PREFIX + "sw.js")
        self.assertEqual(body, file_bytes("sw.js"))
        self.assertIn(headers.get("content-type", "").split(";")[0], ("text/javascript", "application/javascript"))

    def test_the_page_plays_in_chromium(self):
        options = webdriver.ChromeOptions()
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        chromium = web.Chromium(options=options)
        try:
            driver = chromium.driver
            driver.get("http://127.0.0.1:%d%s" % (self.server.port, PREFIX))
            board = eventually(lambda: len(tiles(driver)) == 16 and tiles(driver), "the board")
            row, column = board[0]
            neighbour = (row, column + 1) if column < 4 else (row, column - 1)
            number = next(k for k, cell in board.items() if cell == neighbour)
            driver.find_element(By.CSS_SELECTOR, '[aria-label^="Плочка %d,"]' % number).click()
            eventually(lambda: tiles(driver).get(0) == neighbour, "the move")
            self.assertEqual(counter(driver), "1")
            # The program as the browser had it: compressed, as WebAssembly.
            events = [json.loads(entry["message"])["message"] for entry in driver.get_log("performance")]
            wasm = [e["params"]["response"] for e in events if e["method"] == "Network.responseReceived"
                    and e["params"]["response"]["url"].endswith("/puzzle15.wasm")]
            self.assertTrue(wasm, "no response for puzzle15.wasm")
            headers = {k.lower(): v for k, v in wasm[0]["headers"].items()}
            self.assertEqual(headers.get("content-type"), "application/wasm")
            self.assertIn(headers.get("content-encoding"), ("br", "gzip"))
        finally:
            chromium.quit()


def accessible(driver):
    return [n for n in driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"] if not n.get("ignored")]


def tiles(driver):
    """The board as a screen reader reads it: each tile's number (0 the blank) to its (row, column)."""
    board = {}
    for node in accessible(driver):
        match = TILE.match(node.get("name", {}).get("value", ""))
        if match and node["role"]["value"] == "button":
            board[int(match[1] or 0)] = (int(match[2]), int(match[3]))
    return board


def counter(driver):
    return next(n.get("value", {}).get("value") for n in accessible(driver)
                if n.get("name", {}).get("value") == "Брой ходове")


class Nginx(Server, unittest.TestCase):
    kind = "nginx"


class Apache(Server, unittest.TestCase):
    kind = "apache"


if __name__ == "__main__":
    unittest.main(argv=[__file__], verbosity=2)
