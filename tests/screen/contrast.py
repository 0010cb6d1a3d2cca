"""The window in a mode of more contrast, judged from a driver's shots by
contrast ratios computed from their pixels, whatever colours the mode
brings: the program's own more-contrast variant, a browser's forced colours
or Windows' high contrast.

  judge(run, shot, state)   every caption of the design table (design.CAPTIONS)
                            at 4.5:1 or more against the background it stands
                            on in the shot; every numbered tile's number at
                            4.5:1 against its face, enabled or frozen; the
                            blank a solid block with nothing drawn on it,
                            plainly apart (3:1) from the tiles; the focus mark
                            at 3:1 against the face it is drawn on
  play(run, state)          the program started by its driver (which brings the
                            mode), judged as dealt, then frozen by "Решение"

A platform's test makes the driver that brings its mode and calls play();
the checks print as the screen harness's do (scenarios.Run).
"""

import collections

import design as d
from scenarios import Stop, contrast, rgb

TEXT, MARK, APART = 4.5, 3.0, 3.0


def _pixels(image):
    return [image.pixel(x, y) for y in range(image.height) for x in range(image.width)]


def ground_and_ink(image):
    """The colour most of an area shows, and of the rest, the one that stands
    out most against it, with their ratio: an antialiased letter's core, not
    its shaded edges. (A caption embossed with a light copy, the design's
    disabled look, which no mode of more contrast draws, is read by its copy.)"""
    pixels = _pixels(image)
    ground = collections.Counter(pixels).most_common(1)[0][0]
    ink = max(pixels, key=lambda c: contrast(c, ground))
    return ground, ink, contrast(ink, ground)


def _cells(r, shot):
    """The colour sampled inside each cell of the 4x4 board."""
    return [r.at(shot, d.cell_sample(i, 4)) for i in range(16)]


def blank_cell(r, shot):
    """The one cell whose face differs from the other fifteen's, or None."""
    faces = _cells(r, shot)
    common = collections.Counter(faces).most_common(1)[0][0]
    others = [i for i, c in enumerate(faces) if c != common]
    return others[0] if len(others) == 1 and faces.count(common) == 15 else None


def judge(r, shot, state):
    weak = []
    for what, area, _ in d.CAPTIONS:
        ground, ink, ratio = ground_and_ink(r.area(shot, area))
        if ratio < TEXT:
            weak.append("%s: %s on %s at %.2f:1" % (what, rgb(ink), rgb(ground), ratio))
    r.check(not weak, "%s: every caption at %g:1 or more against its background" % (state, TEXT), "; ".join(weak),
            shot)

    blank = blank_cell(r, shot)
    if not r.check(blank is not None, "%s: one cell, the blank, stands apart from fifteen alike" % state,
                   "the cells show %s" % " ".join(rgb(c) for c in _cells(r, shot)), shot):
        return
    face, hole = r.at(shot, d.cell_sample((blank + 1) % 16, 4)), r.at(shot, d.cell_sample(blank, 4))
    numbers = []
    for cell in range(16):
        if cell != blank:
            ground, ink, ratio = ground_and_ink(r.area(shot, d.tile_number(cell)))
            if ratio < TEXT:
                numbers.append("cell %d: %s on %s at %.2f:1" % (cell, rgb(ink), rgb(ground), ratio))
    r.check(not numbers, "%s: every tile's number at %g:1 or more against its face" % (state, TEXT),
            "; ".join(numbers), shot)
    # Inside the blank's edge and its focus mark, one colour alone.
    inside = r.area(shot, d.cell_corner(blank, 4) + (d.TILE_SIZE, d.TILE_SIZE))
    margin = r.s.px(6 * 15)
    inside = inside.crop(margin, margin, inside.width - 2 * margin, inside.height - 2 * margin)
    drawn = set(_pixels(inside)) - {hole}
    r.check(not drawn and contrast(hole, face) >= APART,
            "%s: the blank is a solid block, %.1f:1 against the tiles" % (state, contrast(hole, face)),
            "it shows %s on %s" % (", ".join(map(rgb, sorted(drawn)[:3])), rgb(hole)), shot)


def play(r, state):
    """Judges the program as its driver starts it, dealt and then frozen."""
    try:
        r.driver.start()
        shot = r.wait(lambda shot: blank_cell(r, shot) is not None, "%s: the program shows its board" % state,
                      timeout=60)
        if "active" not in r.driver.capabilities and "focus" in r.driver.capabilities:
            r.driver.activate()
        blank = blank_cell(r, shot)
        # The focus off the blank, onto the next tile, whose mark is judged.
        r.driver.press("Tab")
        face = r.at(shot, d.cell_sample((blank + 1) % 16, 4))
        shot = r.wait(lambda shot: any(r.cell_focus(shot, i, face) >= MARK for i in range(16) if i != blank),
                      "%s: the focus mark on a tile at %g:1 or more against its face" % (state, MARK))
        judge(r, shot, state + ", dealt")
        r.click(d.click_point(d.SOLUTION))
        shot = r.wait(lambda shot: blank_cell(r, shot) == 15, "%s: %s shows the solved board" % (state, d.SOLUTION.name))
        judge(r, shot, state + ", frozen by " + d.SOLUTION.name)
    except Stop:
        pass
    finally:
        r.driver.stop()
