#!/usr/bin/python3
"""A run-time error in a handler, in the browser: reported on the browser's
console as an error, and the program goes on with the next handler instead
of aborting. Runs report_error (tests/web/report_error.cpp, built for the web
by `cmake --build BUILD --target report_error`) in Debian's Chromium through
selenium, on a page of its own, and reads the console.

    tests/web/tst_error_report.py [BUILD]        (build-wasm/ of the checkout)
"""

import os
import shutil
import sys
import tempfile
import time
import unittest

from selenium import webdriver

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import website as web  # noqa: E402

BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 and os.path.isdir(sys.argv[1]) \
    else os.path.join(web.ROOT, "build-wasm")
REPORT = "Run-time error 6 in Command1_Click: Overflow"
PAGE = '<!doctype html><meta charset="utf-8"><title>report_error</title><script src="report_error.js"></script>\n'


class ErrorReport(unittest.TestCase):
    def setUp(self):
        site = tempfile.mkdtemp(prefix="puzzle15-report-")
        self.addCleanup(shutil.rmtree, site)
        for name in ("report_error.js", "report_error.wasm"):
            shutil.copy(os.path.join(BUILD, name), site)
        with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
            f.write(PAGE)
        self.server = web.Server(site)
        self.addCleanup(self.server.stop)

    def test_the_error_goes_to_the_console_and_the_program_goes_on(self):
        options = webdriver.ChromeOptions()
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        chromium = web.Chromium(options=options)
        try:
            chromium.driver.get(self.server.url)
            lines, deadline = [], time.monotonic() + 60
            while not any("the next handler" in message for _, message in lines):
                self.assertLess(time.monotonic(), deadline, "no word from the program; the console had %s" % lines)
                time.sleep(0.1)
                lines += [(entry["level"], entry["message"]) for entry in chromium.driver.get_log("browser")]
        finally:
            chromium.quit()
        # Each message as "URL LINE:COLUMN TEXT", the text quoted.
        self.assertEqual([level for level, message in lines if REPORT in message], ["SEVERE"], lines)
        self.assertTrue([m for level, m in lines if level == "INFO" and m.endswith('"the next handler ran"')], lines)
        self.assertEqual([m for _, m in lines if "Uncaught" in m or "Aborted" in m], [])


if __name__ == "__main__":
    arguments = sys.argv[2:] if len(sys.argv) > 1 and os.path.isdir(sys.argv[1]) else sys.argv[1:]
    unittest.main(argv=[sys.argv[0]] + arguments, verbosity=2)
