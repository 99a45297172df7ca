#!/usr/bin/env python3
"""Compares two pictures of the editor, as raw 8-bit RGB files of one size.

compare-pictures.py same A.rgb B.rgb WIDTH HEIGHT
    exit 0 when at most 0.5 % of the pixels differ by more than 3 in a channel and none by more
    than 48; prints the counts either way.
compare-pictures.py within A.rgb B.rgb WIDTH HEIGHT LIMIT
    exit 0 when no pixel differs by more than LIMIT in a channel (a screen of fewer bits a
    channel); prints the largest difference.
compare-pictures.py extent A.rgb B.rgb WIDTH HEIGHT
    prints the bounding box of the pixels that differ by more than 3 in a channel as
    "LEFT TOP RIGHT BOTTOM" (right and bottom outside), or "none".
"""
import sys


def differences(a, b, width, height):
    """Yields (x, y, largest channel difference) for every pixel."""
    for index in range(width * height):
        at = index * 3
        yield index % width, index // width, max(abs(a[at + c] - b[at + c]) for c in range(3))


def main():
    mode, first, second = sys.argv[1:4]
    width, height = int(sys.argv[4]), int(sys.argv[5])
    a = open(first, "rb").read()
    b = open(second, "rb").read()
    if len(a) != width * height * 3 or len(b) != len(a):
        print(f"sizes differ: {len(a)} and {len(b)} bytes for {width} x {height}")
        return 1
    if mode == "same":
        off = worst = 0
        for _, _, difference in differences(a, b, width, height):
            off += difference > 3
            worst = max(worst, difference)
        share = off / (width * height)
        print(f"{off} pixels ({share:.2%}) off by more than 3, the largest difference {worst}")
        return 0 if share <= 0.005 and worst <= 48 else 1
    if mode == "within":
        worst = max(difference for _, _, difference in differences(a, b, width, height))
        print(f"the largest difference {worst}")
        return 0 if worst <= int(sys.argv[6]) else 1
    box = None
    for x, y, difference in differences(a, b, width, height):
        if difference > 3:
            box = (x, y, x + 1, y + 1) if box is None else (
                min(box[0], x), min(box[1], y), max(box[2], x + 1), max(box[3], y + 1))
    print("none" if box is None else " ".join(map(str, box)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
