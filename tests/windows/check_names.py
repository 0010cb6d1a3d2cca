#!/usr/bin/python3
"""What a screen reader reads of puzzle15.exe under Wine: every control's
name, value and role as Microsoft Active Accessibility gives them to another
process (read_names.exe), while the program is played with real input.

Usage: check_names.py WINE_RUN PREFIX PUZZLE15_EXE READ_NAMES_EXE [DPI]
The program runs at DPI (Wine's LogPixels), 96 unless given.

Checked: at the start, 15 tiles "Плочка k, ред r, колона c" and one
"Празно поле, ред r, колона c", each standing in the cell its name gives;
the four commands and the three options by their captions; the counter
"Брой ходове" with the value 0. After a click on a tile beside the blank,
the two renamed for their new cells and the counter at 1; after a click on
option "3", a 3x3 board named the same way. One line per check, PASS or
FAIL with what was read; the exit code is 1 when a check failed.
"""

import collections
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screen"))
import design as d  # noqa: E402
from drivers import DriverError, WineDriver  # noqa: E402

WAIT = 20  # seconds for a name to change
COMMANDS = ("Нова игра", "Решение", "Нерешима", "Ход назад")
OPTIONS = ("3", "4", "5")
COUNTER = "Брой ходове"
ROLE_TEXT = 42  # ROLE_SYSTEM_TEXT
TILE = re.compile(r"Плочка (\d+), ред (\d+), колона (\d+)$")
BLANK = re.compile(r"Празно поле, ред (\d+), колона (\d+)$")

Row = collections.namedtuple("Row", "cls name value role rect")


class Reader:
    """read_names.exe run beside the program, in its prefix and display."""

    def __init__(self, wine_run, prefix, exe, env):
        self.command, self.env = [wine_run, prefix, exe, "Информатика"], env

    def read(self):
        """The visible controls as read now, or None while no window shows."""
        try:
            done = subprocess.run(self.command, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, timeout=60, check=False)
        except subprocess.TimeoutExpired:
            return None
        if done.returncode != 0:
            return None
        rows = []
        for line in done.stdout.decode("utf-8").splitlines():
            cls, name, value, role, rect = line.split("\t")
            rows.append(Row(cls, name, value, role, tuple(int(v) for v in rect.split(","))))
        return rows


def show(rows):
    return "".join("\n       %s %r value %r role %s at %s" % (r.cls, r.name, r.value, r.role, r.rect)
                   for r in rows or [])


class Run:
    def __init__(self, driver, reader):
        self.driver, self.reader, self.s = driver, reader, driver.scale
        self.failures = 0

    def check(self, ok, what, seen=""):
        print("PASS: %s" % what if ok else "FAIL: %s: %s" % (what, seen or "no"), flush=True)
        self.failures += not ok
        return ok

    def wait(self, what, judge, timeout=WAIT):
        """Reads until judge(rows) finds nothing wrong and returns those rows;
        else fails with its last complaint and what was read, and returns None."""
        deadline = time.monotonic() + timeout
        while True:
            rows = self.reader.read()
            wrong = judge(rows) if rows is not None else "read_names found no window"
            if not wrong:
                self.check(True, what)
                return rows
            if time.monotonic() > deadline:
                self.check(False, what, wrong + show(rows))
                return None
            time.sleep(0.1)

    def cell_area(self, row, column, n):
        return self.s.area(*d.cell_corner((row - 1) * n + column - 1, n) + (d.TILE_SIZE, d.TILE_SIZE))

    def board(self, rows, n):
        """{(row, column): k} as the names give it, 0 for the blank; and what
        is wrong with it as an n by n board whose tiles stand where named."""
        cells, wrong = {}, []
        for r in rows:
            tile, blank = TILE.match(r.name), BLANK.match(r.name)
            if r.cls.lower() != "button" or not (tile or blank):
                continue
            number = int(tile[1]) if tile else 0
            row, column = (int(v) for v in (tile or blank).groups()[-2:])
            if (row, column) in cells:
                wrong.append("two tiles named for row %d, column %d" % (row, column))
            elif not (1 <= row <= n and 1 <= column <= n):
                wrong.append("%r lies outside a %dx%d board" % (r.name, n, n))
            elif not near(r.rect, self.cell_area(row, column, n)):
                wrong.append("%r stands at %s, not %s" % (r.name, r.rect, self.cell_area(row, column, n)))
            cells[(row, column)] = number
        if sorted(cells.values()) != list(range(n * n)):
            wrong.append("the numbers named are %s" % sorted(cells.values()))
        return cells, "; ".join(wrong)

    def counter(self, rows, value):
        """What is wrong with the text box at the counter's place."""
        place = self.s.area(*d.COUNTER[1:5])
        found = [r for r in rows if r.cls.lower() == "edit" and near(r.rect, place)]
        if len(found) != 1:
            return "%d text boxes at the counter's place %s" % (len(found), place)
        c = found[0]
        if (c.name, c.value, c.role) != (COUNTER, value, str(ROLE_TEXT)):
            return "the counter reads %r, value %r, role %s" % (c.name, c.value, c.role)
        return ""


def near(a, b, tolerance=1):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def captions(rows, names):
    """Each of the names on one button exactly."""
    counts = {name: sum(1 for r in rows if r.cls.lower() == "button" and r.name == name) for name in names}
    return "; ".join("%d buttons named %r" % (count, name) for name, count in counts.items() if count != 1)


def at_start(r):
    def judge(rows):
        return "; ".join(w for w in (r.board(rows, 4)[1], captions(rows, COMMANDS), captions(rows, OPTIONS),
                                     r.counter(rows, "0")) if w)
    rows = r.wait("at the start: 15 tiles and the blank named for their cells, the commands and options by "
                  "their captions, the counter %r at 0" % COUNTER, judge, timeout=60)
    print("     (what a screen reader reads:%s)" % show(rows))
    return rows


def tile_moves(r, rows):
    """A click on a tile beside the blank renames the two and counts 1."""
    before = r.board(rows, 4)[0]
    blank = next(cell for cell, k in before.items() if k == 0)
    beside = sorted(c for c in before if abs(c[0] - blank[0]) + abs(c[1] - blank[1]) == 1)[0]
    moved = before[beside]
    after = dict(before)
    after[blank], after[beside] = moved, 0

    def judge(rows):
        cells, wrong = r.board(rows, 4)
        if not wrong and cells != after:
            wrong = "the board reads %s" % sorted(cells.items())
        return "; ".join(w for w in (wrong, r.counter(rows, "1")) if w)
    r.driver.click(*r.s.point(*d.cell_click((beside[0] - 1) * 4 + beside[1] - 1, 4)))
    r.wait("a click on tile %d at row %d, column %d: it is named for row %d, column %d, the blank for its old "
           "cell, the counter reads 1" % ((moved,) + beside + blank), judge)


def three_by_three(r):
    r.driver.click(*r.s.point(*d.option_click(0)))
    r.wait('a click on option "3": 8 tiles and the blank named for the cells of a 3x3 board',
           lambda rows: r.board(rows, 3)[1])


def main():
    wine_run, prefix, exe, read_names = sys.argv[1:5]
    dpi = int(sys.argv[5]) if len(sys.argv) > 5 else 96
    driver = None
    try:
        driver = WineDriver(wine_run, prefix, exe, dpi)
        driver.start()
        run = Run(driver, Reader(wine_run, os.path.abspath(prefix), read_names, driver.env))
        rows = at_start(run)
        if rows:
            tile_moves(run, rows)
            three_by_three(run)
    except DriverError as error:
        print("FAIL: the program runs under Wine: %s" % error)
        return 1
    finally:
        if driver:
            driver.close()
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
