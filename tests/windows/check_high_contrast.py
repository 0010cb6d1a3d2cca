#!/usr/bin/python3
"""The Windows program in Windows' high contrast, under Wine: with a contrast
scheme's system colours in a prefix of the test's own, and the program's
high-contrast drawing turned on through the seam its test build links
(high_contrast_main.cpp), judged from the screen by contrast ratios
(../screen/contrast.py) as dealt and as frozen by "Решение".

Usage: check_high_contrast.py WINE_RUN PREFIX HIGH_CONTRAST_EXE
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screen"))
import contrast  # noqa: E402
from drivers import DriverError, WineDriver  # noqa: E402
from scenarios import Run  # noqa: E402

# Windows' two classic contrast schemes, as HKCU\Control Panel\Colors holds
# them: the system colours a program reads with GetSysColor.
SCHEMES = {
    "High Contrast Black": {
        "Window": "0 0 0", "WindowText": "255 255 255", "ButtonFace": "0 0 0", "ButtonText": "255 255 255",
        "GrayText": "0 255 0", "ButtonHilight": "255 255 255", "ButtonLight": "192 192 192",
        "ButtonShadow": "128 128 128", "ButtonDkShadow": "255 255 255", "Hilight": "0 0 255",
        "HilightText": "255 255 255", "InfoWindow": "0 0 0", "InfoText": "255 255 255", "Scrollbar": "0 0 0",
    },
    "High Contrast White": {
        "Window": "255 255 255", "WindowText": "0 0 0", "ButtonFace": "255 255 255", "ButtonText": "0 0 0",
        "GrayText": "0 128 0", "ButtonHilight": "0 0 0", "ButtonLight": "128 128 128",
        "ButtonShadow": "128 128 128", "ButtonDkShadow": "0 0 0", "Hilight": "0 0 0",
        "HilightText": "255 255 255", "InfoWindow": "255 255 255", "InfoText": "0 0 0", "Scrollbar": "255 255 255",
    },
}


def use_scheme(driver, colours):
    for name, value in colours.items():
        done = subprocess.run([driver.wine_run, driver.prefix, "reg", "add", r"HKCU\Control Panel\Colors", "/v", name,
                               "/t", "REG_SZ", "/d", value, "/f"], env=driver.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=300, check=False)
        if done.returncode != 0:
            raise DriverError("reg add Colors %s failed" % name)
    # The colours are read when the prefix's programs start anew.
    driver.wineserver("-w")


def main(argv):
    wine_run, prefix, exe = argv
    failures = 0
    for scheme, colours in SCHEMES.items():
        try:
            driver = WineDriver(wine_run, prefix, exe, 96)
        except (DriverError, OSError, subprocess.SubprocessError) as error:
            print("FAIL: the wine driver does not start: %s" % error)
            return 1
        r = Run(driver)
        try:
            use_scheme(driver, colours)
            print("--- %s (wine, %s)" % (scheme, driver.scale))
            contrast.play(r, scheme)
        except (DriverError, OSError, ValueError, IndexError) as error:
            r.check(False, "%s: the scenario runs to its end" % scheme, "%s: %s" % (type(error).__name__, error))
        finally:
            driver.close()
        failures += r.failures
    print("%d failed" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
