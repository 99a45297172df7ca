"""ZRGlyphsEx: the menu marks "a" … "l" and the editor's plus and minus marks.

Every glyph sits in the 16 × 16 em cell, centred on (8, 8), so that a mark centred in a box by
its advance and line box is centred by its ink too, and the radio ring and its dot stay
concentric. Strokes are 1 or 2 units wide with edges on whole units: at the preset's 16 pixels
they fall on whole pixels.
"""

from glyphkit import arrow_head, circle, frame, polygon, rect, ring, stroke

FAMILY = "ZRGlyphsEx"

CHECK = [(4.25, 8.25), (6.75, 10.75), (11.75, 5.25)]


def box():
    return frame(3, 3, 13, 13, 1, radius=1.5)


def grip():
    dots = []
    for x in (6.5, 9.5):
        for y in (4.5, 8, 11.5):
            dots += circle(x, y, 1.05)
    return dots


def cross():
    return (stroke([(4.5, 4.5), (11.5, 11.5)], 1.6, cap="round")
            + stroke([(11.5, 4.5), (4.5, 11.5)], 1.6, cap="round"))


GLYPHS = [
    # 0: sub-menu arrow
    (ord("a"), "submenu", 16, polygon([(6, 4), (11, 8), (6, 12)])),
    # 1: check mark
    (ord("b"), "check", 16, stroke(CHECK, 2.0, cap="round")),
    # 2: empty check box
    (ord("c"), "box", 16, box()),
    # 3: drag mark (a grip of six dots)
    (ord("d"), "drag", 16, grip()),
    # 4: ticked check box
    (ord("e"), "boxchecked", 16, box() + stroke([(5.5, 8.25), (7.25, 10), (10.75, 6)], 1.5, cap="round")),
    # 5: check box of a mixed state
    (ord("f"), "boxmixed", 16, box() + rect(5.5, 7, 10.5, 9)),
    # 6 … 8: small arrows up, down and left (scrolling and going back)
    (ord("g"), "arrowup", 16, arrow_head((8, 5.5), -90, 4.5, 8)),
    (ord("h"), "arrowdown", 16, arrow_head((8, 10.5), 90, 4.5, 8)),
    (ord("i"), "arrowleft", 16, polygon([(10, 4), (5, 8), (10, 12)])),
    # 9: radio ring
    (ord("j"), "radioring", 16, ring(8, 8, 5, 4)),
    # 10: close cross
    (ord("k"), "close", 16, cross()),
    # 11: radio dot, drawn over the ring
    (ord("l"), "radiodot", 16, circle(8, 8, 2.5)),
    # The separation knob's plus and minus marks.
    (0xF07B, "plusmark", 16, rect(3, 7, 13, 9) + rect(7, 3, 9, 13)),
    (0xF08A, "minusmark", 16, rect(3, 7, 13, 9)),
]
