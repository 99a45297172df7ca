"""Shapes for the glyph fonts, drawn on a grid of 16 units per em, y pointing down.

A shape is a list of contours. A contour is a start point and a list of segments ("L", point)
or ("C", control1, control2, point), plus a flag telling whether it cuts a hole. Overlapping
filled contours merge (the fonts fill with the non-zero rule); the font builder turns every
contour the right way round, so the artwork never has to care about directions.
"""

import math

# Control-point distance of a quarter circle drawn with one cubic curve.
KAPPA = 0.5522847498


class Contour:
    def __init__(self, start, segments, hole=False):
        self.start = start
        self.segments = segments
        self.hole = hole

    def points(self):
        """Every on- and off-curve point in order, enough to tell the contour's direction."""
        result = [self.start]
        for segment in self.segments:
            result.extend(segment[1:])
        return result

    def mapped(self, function):
        return Contour(function(self.start),
                       [(segment[0],) + tuple(function(p) for p in segment[1:]) for segment in self.segments],
                       self.hole)

    def as_hole(self):
        return Contour(self.start, self.segments, True)


def polygon(points):
    return [Contour(points[0], [("L", p) for p in points[1:]])]


def rect(x0, y0, x1, y1, radius=0.0):
    if radius <= 0:
        return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])
    r = min(radius, (x1 - x0) / 2, (y1 - y0) / 2)
    k = r * (1 - KAPPA)
    segments = [
        ("L", (x1 - r, y0)), ("C", (x1 - k, y0), (x1, y0 + k), (x1, y0 + r)),
        ("L", (x1, y1 - r)), ("C", (x1, y1 - k), (x1 - k, y1), (x1 - r, y1)),
        ("L", (x0 + r, y1)), ("C", (x0 + k, y1), (x0, y1 - k), (x0, y1 - r)),
        ("L", (x0, y0 + r)), ("C", (x0, y0 + k), (x0 + k, y0), (x0 + r, y0)),
    ]
    return [Contour((x0 + r, y0), segments)]


def ellipse(cx, cy, rx, ry):
    kx, ky = rx * KAPPA, ry * KAPPA
    segments = [
        ("C", (cx + kx, cy - ry), (cx + rx, cy - ky), (cx + rx, cy)),
        ("C", (cx + rx, cy + ky), (cx + kx, cy + ry), (cx, cy + ry)),
        ("C", (cx - kx, cy + ry), (cx - rx, cy + ky), (cx - rx, cy)),
        ("C", (cx - rx, cy - ky), (cx - kx, cy - ry), (cx, cy - ry)),
    ]
    return [Contour((cx, cy - ry), segments)]


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def holes(shape):
    return [contour.as_hole() for contour in shape]


def ring(cx, cy, outer, inner):
    return circle(cx, cy, outer) + holes(circle(cx, cy, inner))


def frame(x0, y0, x1, y1, width, radius=0.0):
    inner_radius = max(0.0, radius - width)
    return rect(x0, y0, x1, y1, radius) + holes(rect(x0 + width, y0 + width, x1 - width, y1 - width, inner_radius))


def _offset_lines(points, half):
    """The two sides of every segment of a polyline, as (point, direction) pairs."""
    left, right = [], []
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        length = math.hypot(bx - ax, by - ay)
        dx, dy = (bx - ax) / length, (by - ay) / length
        nx, ny = -dy * half, dx * half
        left.append(((ax + nx, ay + ny), (dx, dy)))
        right.append(((ax - nx, ay - ny), (dx, dy)))
    return left, right


def _meet(first, second):
    (px, py), (dx, dy) = first
    (qx, qy), (ex, ey) = second
    cross = dx * ey - dy * ex
    if abs(cross) < 1e-9:
        return qx, qy
    t = ((qx - px) * ey - (qy - py) * ex) / cross
    return px + t * dx, py + t * dy


def stroke(points, width, cap="butt"):
    """A polyline of the given width with mitred corners; caps "butt", "square" or "round"."""
    points = list(points)
    if cap == "square":
        (ax, ay), (bx, by) = points[0], points[1]
        length = math.hypot(bx - ax, by - ay)
        points[0] = (ax - (bx - ax) / length * width / 2, ay - (by - ay) / length * width / 2)
        (ax, ay), (bx, by) = points[-1], points[-2]
        length = math.hypot(bx - ax, by - ay)
        points[-1] = (ax - (bx - ax) / length * width / 2, ay - (by - ay) / length * width / 2)
    left, right = _offset_lines(points, width / 2)

    def side(lines, end):
        result = [lines[0][0]]
        for first, second in zip(lines, lines[1:]):
            result.append(_meet(first, second))
        (px, py), (dx, dy) = lines[-1]
        segment = math.hypot(end[0] - points[-2][0], end[1] - points[-2][1])
        result.append((px + dx * segment, py + dy * segment))
        return result

    outline = side(left, points[-1]) + list(reversed(side(right, points[-1])))
    shape = polygon(outline)
    if cap == "round":
        shape += circle(*points[0], width / 2) + circle(*points[-1], width / 2)
    return shape


def arrow_head(tip, direction, length, width):
    """A filled triangle pointing along direction (degrees, 0 = right, 90 = down)."""
    angle = math.radians(direction)
    dx, dy = math.cos(angle), math.sin(angle)
    bx, by = tip[0] - dx * length, tip[1] - dy * length
    nx, ny = -dy * width / 2, dx * width / 2
    return polygon([tip, (bx + nx, by + ny), (bx - nx, by - ny)])


def double_arrow(cx, cy, direction, length, shaft, head_length, head_width):
    """A shaft with a head at both ends, centred on (cx, cy), as one outline."""
    angle = math.radians(direction)
    dx, dy = math.cos(angle), math.sin(angle)
    nx, ny = -dy, dx
    half = length / 2

    def at(along, across):
        return (cx + dx * along + nx * across, cy + dy * along + ny * across)

    neck = half - head_length
    return polygon([
        at(half, 0), at(neck, head_width / 2), at(neck, shaft / 2), at(-neck, shaft / 2),
        at(-neck, head_width / 2), at(-half, 0), at(-neck, -head_width / 2), at(-neck, -shaft / 2),
        at(neck, -shaft / 2), at(neck, -head_width / 2),
    ])


def single_arrow(tail, tip, shaft, head_length, head_width):
    """A shaft from tail to tip with one head, as one outline."""
    (tx, ty), (px, py) = tail, tip
    length = math.hypot(px - tx, py - ty)
    dx, dy = (px - tx) / length, (py - ty) / length
    nx, ny = -dy, dx

    def at(along, across):
        return (tx + dx * along + nx * across, ty + dy * along + ny * across)

    neck = length - head_length
    return polygon([
        at(0, shaft / 2), at(neck, shaft / 2), at(neck, head_width / 2), at(length, 0),
        at(neck, -head_width / 2), at(neck, -shaft / 2), at(0, -shaft / 2),
    ])


def transformed(shape, function):
    return [contour.mapped(function) for contour in shape]


def moved(shape, dx, dy):
    return transformed(shape, lambda p: (p[0] + dx, p[1] + dy))


def scaled(shape, factor, origin=(0.0, 0.0)):
    ox, oy = origin
    return transformed(shape, lambda p: (ox + (p[0] - ox) * factor, oy + (p[1] - oy) * factor))


def rotated(shape, degrees, centre):
    angle = math.radians(degrees)
    c, s = math.cos(angle), math.sin(angle)
    cx, cy = centre
    return transformed(shape, lambda p: (cx + (p[0] - cx) * c - (p[1] - cy) * s,
                                         cy + (p[0] - cx) * s + (p[1] - cy) * c))


def arc_points(cx, cy, r, start, end, step=7.5):
    """Points on a circular arc from angle start to end (degrees, 0 = right, 90 = down)."""
    count = max(2, int(abs(end - start) / step) + 1)
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / (count - 1))),
             cy + r * math.sin(math.radians(start + (end - start) * i / (count - 1)))) for i in range(count)]


def arc_stroke(cx, cy, r, start, end, width):
    outer = arc_points(cx, cy, r + width / 2, start, end)
    inner = arc_points(cx, cy, r - width / 2, start, end)
    return polygon(outer + list(reversed(inner)))
