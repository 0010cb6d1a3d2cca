#!/usr/bin/python3
"""The program as the desktop asks it for more contrast: through the desktop
portal's Settings (org.freedesktop.appearance "contrast", 1 for more), here a
portal of the test's own (settings_portal.py, on dbusmock) on a private
session bus. The program runs on the screen harness's native driver (Xvfb)
and is judged only by what its window shows: the variant by the contrast
ratios of tests/screen/contrast.py, the design by the harness's own check of
it (scenarios.check_designed) and by its pixels.

Usage: tst_portal_contrast.py PROGRAM --plugins QT_PLUGIN_DIR --lsan-suppressions FILE [--dpi DPI] [--scale FACTOR]
One line per check, as the harness prints them; the exit code is 1 when one
failed.
"""

import argparse
import ctypes
import json
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "screen"))
import contrast  # noqa: E402
import design as d  # noqa: E402
import scenarios  # noqa: E402
from drivers import DriverError, NativeDriver  # noqa: E402

import dbus  # noqa: E402

PORTAL, PORTAL_PATH = "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop"
# How long the design must hold where nothing asks for the variant: many
# times what the program takes to hear from the bus.
HOLD = 2.0


def _die_with_parent():
    ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class Bus:
    """A session bus of the test's own."""

    def __init__(self):
        config = os.path.join(HERE, "session_bus.conf")
        self.daemon = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                       preexec_fn=_die_with_parent)
        self.address = self.daemon.stdout.readline().decode().strip()
        if not self.address:
            self.close()
            raise DriverError("the session bus gave no address")
        self.connection = dbus.bus.BusConnection(self.address)

    def close(self):
        if getattr(self, "connection", None):
            self.connection.close()
        if self.daemon.poll() is None:
            self.daemon.terminate()
        self.daemon.wait(10)


class Portal:
    """settings_portal.py served by dbusmock on the bus, with its parameters."""

    def __init__(self, bus, **parameters):
        self.bus = bus
        self.process = subprocess.Popen(
            [sys.executable, "-m", "dbusmock", "--template", os.path.join(HERE, "settings_portal.py"),
             "-p", json.dumps(parameters)], env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.address),
            stdout=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        deadline = time.monotonic() + 30
        while not bus.connection.name_has_owner(PORTAL):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise DriverError("the test's portal did not take its name on the bus")
            time.sleep(0.05)
        self.mock = dbus.Interface(bus.connection.get_object(PORTAL, PORTAL_PATH), "org.freedesktop.DBus.Mock")

    def asked(self):
        return len(self.mock.GetMethodCalls("ReadOne")) > 0

    def set_contrast(self, value):
        self.mock.SetContrast(dbus.UInt32(value))

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(10)


def numbers_light(r, shot):
    """Every tile's number lighter than its face: the variant's white on the
    taupe tiles, where the design's are black."""
    blank = contrast.blank_cell(r, shot)
    if blank is None:
        return False
    lighter = []
    for cell in set(range(16)) - {blank}:
        ground, ink, _ = contrast.ground_and_ink(r.area(shot, d.tile_number(cell)))
        lighter.append(scenarios.luminance(ink) > scenarios.luminance(ground))
    return all(lighter)


def holds(r, shot, what):
    """The window stays as the shot shows it for HOLD seconds."""
    deadline = time.monotonic() + HOLD
    while time.monotonic() < deadline:
        now = r.driver.shot()
        if now is not None and now != shot:
            return r.check(False, what, scenarios.difference(now, shot), now)
        time.sleep(0.1)
    return r.check(True, what)


class LightNumbersFirst:
    """The driver, its start waiting until the numbers turn light: the
    portal's answer may come after the first frame."""

    def __init__(self, r):
        self.r, self.driver = r, r.driver

    def __getattr__(self, name):
        return getattr(self.driver, name)

    def start(self, appearance=None):
        self.driver.start(appearance)
        self.r.wait(lambda shot: numbers_light(self.r, shot), "contrast 1 at the start: the numbers turn light",
                    timeout=60)


def contrast_at_start(r, bus):
    portal = Portal(bus, contrast=1)
    r.driver = LightNumbersFirst(r)
    try:
        contrast.play(r, "contrast 1 at the start")
    finally:
        r.driver = r.driver.driver
        portal.close()


def follows_changes(r, bus):
    portal = Portal(bus, contrast=0)
    try:
        shot = r.start()
        r.wait(lambda _: portal.asked(), "the program asks the portal")
        scenarios.check_designed(r, shot, "contrast 0")
        for state in ("dealt", "frozen by %s" % d.SOLUTION.name):
            designed = shot if state == "dealt" else r.show_preset(d.SOLUTION)
            portal.set_contrast(1)
            varied = r.wait(lambda shot: shot != designed, "%s: a change to 1 shows" % state)
            contrast.judge(r, varied, "contrast changed to 1, %s" % state)
            portal.set_contrast(0)
            r.wait(lambda shot: shot == designed, "%s: a change back to 0 shows the design, pixel for pixel" % state,
                   lambda shot: scenarios.difference(shot, designed))
        # The solved board is always the same: changed to the variant, it is
        # the very board of a start in the variant.
        portal.set_contrast(1)
        r.driver.stop()
        r.driver.start()
        r.wait(lambda shot: numbers_light(r, shot), "started again with contrast 1: the numbers turn light")
        frozen = r.area(r.show_preset(d.SOLUTION), d.BOARD)
        r.check(frozen == r.area(varied, d.BOARD), "the frozen board changed to 1 is the one a start with 1 shows",
                scenarios.difference(r.area(varied, d.BOARD), frozen), varied)
    except scenarios.Stop:
        pass
    finally:
        r.driver.stop()
        portal.close()


def without_setting(r, bus):
    for what, make in (("a portal without the setting", lambda: Portal(bus)), ("no portal", lambda: None)):
        portal = make()
        try:
            shot = r.start()
            if portal:
                r.wait(lambda _: portal.asked(), "%s: the program asks the portal" % what)
            scenarios.check_designed(r, shot, what)
            holds(r, shot, "%s: the design holds" % what)
            if not portal:
                # A portal that comes later is heard when it announces a change.
                portal = Portal(bus, contrast=0)
                portal.set_contrast(1)
                r.wait(lambda shot: numbers_light(r, shot), "a portal started later: its change to 1 shows")
        except scenarios.Stop:
            pass
        finally:
            r.driver.stop()
            if portal:
                portal.close()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("--plugins", required=True, help="Qt's plugin folder")
    parser.add_argument("--lsan-suppressions", required=True)
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--scale", type=float, default=1.0, help="Qt's scale factor")
    args = parser.parse_args(argv)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    bus = driver = None
    try:
        bus = Bus()
        driver = NativeDriver(args.program, args.dpi, args.plugins, args.lsan_suppressions, args.scale)
        driver.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        r = scenarios.Run(driver)
        for name, body in (("contrast 1 at the start", contrast_at_start), ("changes followed", follows_changes),
                           ("no setting", without_setting)):
            r.scenario = name
            print("--- %s (%s, %s)" % (name, driver.name, driver.scale), flush=True)
            try:
                body(r, bus)
            except (DriverError, OSError, ValueError, IndexError, dbus.DBusException) as error:
                r.check(False, "the scenario runs to its end", "%s: %s" % (type(error).__name__, error))
    except (DriverError, OSError, dbus.DBusException) as error:
        print("FAIL: the test does not start: %s" % error)
        return 1
    finally:
        if driver:
            driver.close()
        if bus:
            bus.close()
    print("%d failed" % r.failures)
    return 1 if r.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
