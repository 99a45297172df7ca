"""Compiles a glyph artwork module into a TrueType font.

    build_glyph_font.py ARTWORK.py OUTPUT

The artwork module names FAMILY and GLYPHS, a list of (code point, glyph name, advance, shape)
in grid units (16 per em, y down, 0 at the top of the line). The em is 1024 font units, the line
box is the em square: ascent 1024, descent 0.
"""

import pathlib
import runpy
import sys
import types

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1024
GRID = 16
SCALE = UNITS_PER_EM // GRID


def font_point(point):
    x, y = point
    return (x * SCALE, (GRID - y) * SCALE)


def signed_area(points):
    area = 0.0
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        area += ax * by - bx * ay
    return area / 2


def reversed_contour(start, segments):
    """The same outline walked the other way round."""
    nodes = [start] + [segment[-1] for segment in segments]
    if nodes[-1] != start:
        segments = segments + [("L", start)]
        nodes.append(start)
    result = []
    for index in range(len(segments) - 1, -1, -1):
        segment, begin = segments[index], nodes[index]
        if segment[0] == "C":
            result.append(("C", segment[2], segment[1], begin))
        else:
            result.append(("L", begin))
    # A closing straight line back to the start is implied by the closed outline.
    if result and result[-1][0] == "L" and result[-1][1] == nodes[-1]:
        result.pop()
    return nodes[-1], result


def draw_shape(shape, pen):
    for contour in shape:
        start = font_point(contour.start)
        segments = [(segment[0],) + tuple(font_point(p) for p in segment[1:]) for segment in contour.segments]
        points = [start] + [p for segment in segments for p in segment[1:]]
        clockwise = signed_area(points) < 0
        # TrueType fills clockwise outlines and cuts with counter-clockwise ones.
        if clockwise == contour.hole:
            start, segments = reversed_contour(start, segments)
        pen.moveTo(start)
        for segment in segments:
            if segment[0] == "C":
                pen.curveTo(*segment[1:])
            else:
                pen.lineTo(segment[1])
        pen.closePath()


def load_artwork(path):
    """The names an artwork file defines (GLYPHS and the rest), as attributes."""
    sys.path.insert(0, str(pathlib.Path(path).parent))
    return types.SimpleNamespace(**runpy.run_path(path))


def build(artwork_path, output_path):
    artwork = load_artwork(artwork_path)
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    order = [".notdef", "space"] + [name for _, name, _, _ in artwork.GLYPHS]
    builder.setupGlyphOrder(order)
    cmap = {0x20: "space"}
    glyphs = {".notdef": TTGlyphPen(None).glyph(), "space": TTGlyphPen(None).glyph()}
    advances = {".notdef": UNITS_PER_EM, "space": UNITS_PER_EM}
    for code, name, advance, shape in artwork.GLYPHS:
        pen = TTGlyphPen(None)
        draw_shape(shape, Cu2QuPen(pen, max_err=1.0, reverse_direction=False))
        glyphs[name] = pen.glyph()
        advances[name] = round(advance * SCALE)
        if code is not None:
            cmap[code] = name
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    glyf = builder.font["glyf"]
    metrics = {}
    for name in order:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        metrics[name] = (advances[name], getattr(glyph, "xMin", 0))
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=UNITS_PER_EM, descent=0)
    builder.setupNameTable({"familyName": artwork.FAMILY, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=UNITS_PER_EM, sTypoDescender=0, sTypoLineGap=0, usWinAscent=UNITS_PER_EM,
                     usWinDescent=0, sCapHeight=UNITS_PER_EM, sxHeight=UNITS_PER_EM // 2, achVendID="STRV")
    builder.setupPost()
    builder.save(output_path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build(sys.argv[1], sys.argv[2])
