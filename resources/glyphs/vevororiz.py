"""VEVororiz: the mouse cursors. Each glyph is drawn around its hot spot, which sits at the pen
position on the top of the line, (0, 0) here; ink may reach left of and above it. One unit is a
sixteenth of the glyph height. The cursors are drawn as a white fill over a black outline made
by emboldening, so gaps of half a unit between parts show as dark separating lines.
"""

import math

from glyphkit import (arc_points, arc_stroke, arrow_head, circle, double_arrow, polygon, rect, ring, rotated,
                      single_arrow, stroke)

FAMILY = "VEVororiz"

# Standard pointer, tip at the hot spot.
ARROW = polygon([(0, 0), (0, 15.5), (3.6, 12.2), (6.1, 17.9), (8.5, 16.9), (6.0, 11.4), (10.8, 11.4)])


def no_sign(cx, cy, outer, width):
    return ring(cx, cy, outer, outer - width) + rotated(rect(cx - outer + 0.5, cy - width / 2, cx + outer - 0.5,
                                                            cy + width / 2), 45, (cx, cy))


def split(direction):
    """Two bars with arrows pointing away from them, for dragging a splitter."""
    shape = (rect(-8, -1.9, 8, -0.7) + rect(-8, 0.7, 8, 1.9)
             + single_arrow((0, -2.4), (0, -9), 1.6, 4, 6.5) + single_arrow((0, 2.4), (0, 9), 1.6, 4, 6.5))
    return rotated(shape, direction, (0, 0))


def pointing_hand():
    return (rect(-1.5, 0, 1.5, 10, 1.5) + rect(1.75, 5, 4.5, 11, 1.35) + rect(4.75, 6, 7.5, 11.5, 1.35)
            + rect(7.75, 7.5, 10.25, 12.5, 1.25) + rect(-1.5, 9, 10.25, 17, 2.5)
            + stroke([(-0.5, 13), (-4.2, 9.2)], 2.8, cap="round"))


def open_hand():
    fingers = []
    for x, top in ((-4.8, -6.5), (-1.9, -8), (1.0, -7.5), (3.9, -5.5)):
        fingers += rect(x, top, x + 2.6, 1, 1.3)
    return (fingers + rect(-5.2, -1.5, 6.8, 7, 3) + stroke([(-4.5, 4), (-8, 0)], 2.6, cap="round"))


def closed_hand():
    knuckles = []
    for x in (-3.7, -0.8, 2.1, 5.0):
        knuckles += circle(x, -2.5, 1.4)
    return knuckles + rect(-5.2, -2.8, 6.5, 6.5, 3) + stroke([(-4.5, 4), (-6.5, 1.5)], 2.4, cap="round")


def magnifier(plus):
    marks = rect(-2.6, -0.65, 2.6, 0.65)
    if plus:
        marks += rect(-0.65, -2.6, 0.65, 2.6)
    return ring(0, 0, 5.6, 4.0) + stroke([(4.2, 4.2), (9.5, 9.5)], 2.8, cap="round") + marks


def pencil():
    local = (polygon([(0, 0), (3.2, -1.8), (3.2, 1.8)]) + rect(3.6, -1.8, 12.5, 1.8) + rect(12.9, -1.8, 15, 1.8, 0.6))
    return rotated(local, -45, (0, 0))


def turn_arrows():
    shape = []
    for start, end, tip in ((200, 300, 335), (20, 120, 155)):
        shape += arc_stroke(0, 0, 5.5, start, end, 1.8)
        (bx, by), (tx, ty) = arc_points(0, 0, 5.5, end, end)[0], arc_points(0, 0, 5.5, tip, tip)[0]
        shape += arrow_head((tx, ty), math.degrees(math.atan2(ty - by, tx - bx)), math.hypot(tx - bx, ty - by), 5)
    return shape


def hourglass():
    return (rect(-5, -8.5, 5, -7, 0.5) + rect(-5, 7, 5, 8.5, 0.5)
            + polygon([(-4, -7), (4, -7), (4, -5), (1.2, 0), (4, 5), (4, 7), (-4, 7), (-4, 5), (-1.2, 0), (-4, -5)]))


def question_mark(cx, top):
    hook = arc_points(cx, top + 2.3, 2.3, 180, 430) + [(cx + 0.3, top + 5.2), (cx, top + 6.8)]
    return stroke(hook, 1.6) + circle(cx, top + 9, 1.0)


def precision():
    ticks = rect(-8, -0.5, -3, 0.5) + rect(3, -0.5, 8, 0.5) + rect(-0.5, -8, 0.5, -3) + rect(-0.5, 3, 0.5, 8)
    return ring(0, 0, 4.2, 3.2) + ticks + circle(0, 0, 0.8)


def i_beam():
    return rect(-0.6, -7, 0.6, 7) + rect(-3, -8, -0.3, -6.9) + rect(0.3, -8, 3, -6.9) + rect(-3, 6.9, -0.3, 8) + \
        rect(0.3, 6.9, 3, 8)


GLYPHS = [
    (ord("Z"), "arrow", 16, ARROW),
    (ord("u"), "touchpoint", 16, ring(0, 0, 4.5, 3.1) + circle(0, 0, 1.2)),
    (ord("A"), "cross", 16, rect(-8, -0.5, 8, 0.5) + rect(-0.5, -8, 0.5, 8)),
    (ord("M"), "sizeall", 16, double_arrow(0, 0, 0, 19, 1.6, 4, 6) + double_arrow(0, 0, 90, 19, 1.6, 4, 6)),
    (ord("G"), "sizewe", 16, double_arrow(0, 0, 0, 19, 1.6, 4.5, 7)),
    (ord("H"), "sizens", 16, double_arrow(0, 0, 90, 19, 1.6, 4.5, 7)),
    (ord("O"), "sizenwse", 16, double_arrow(0, 0, 45, 19, 1.6, 4.5, 7)),
    (ord("N"), "sizenesw", 16, double_arrow(0, 0, -45, 19, 1.6, 4.5, 7)),
    (ord("J"), "splitrows", 16, split(0)),
    (ord("I"), "splitcolumns", 16, split(90)),
    (ord("P"), "uparrow", 16, single_arrow((0, 17), (0, 0), 1.8, 5, 8)),
    (ord("U"), "handpoint", 16, pointing_hand()),
    (ord("C"), "handopen", 16, open_hand()),
    (ord("D"), "handclosed", 16, closed_hand()),
    (ord("E"), "zoomin", 16, magnifier(True)),
    (ord("F"), "zoomout", 16, magnifier(False)),
    (ord("V"), "pencil", 16, pencil()),
    (ord("m"), "turn", 16, turn_arrows()),
    (ord("W"), "busy", 16, hourglass()),
    (ord("Q"), "copy", 16, ARROW + rect(11, 15.2, 15, 16.8) + rect(12.2, 14, 13.8, 18)),
    (ord("R"), "help", 16, ARROW + question_mark(14, 3)),
    (ord("l"), "no", 16, no_sign(0, 0, 7, 1.8)),
    (ord("q"), "nodrop", 16, ARROW + no_sign(13, 15.5, 3.4, 1.2)),
    (ord("n"), "drag", 16, ARROW + rect(10, 13.5, 14, 17.5, 0.5)),
    (ord("s"), "multidrag", 16, ARROW + rect(9.5, 13.5, 12.5, 16.5, 0.5) + rect(13, 13.5, 16, 16.5, 0.5)),
    (ord("t"), "ibeam", 16, i_beam()),
    (ord("v"), "precision", 16, precision()),
]
