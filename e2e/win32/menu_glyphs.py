#!/usr/bin/env python3
"""Checks that the menu bar's Japanese titles came out as glyphs, not as boxes or question marks
(what a missing font or a wrong code page shows): in the strip above the client area the ink
falls into the nine titles, and cut at its blank columns into pieces, the pieces are many and
different from each other. Boxes or question marks would repeat one piece for every character.

    menu_glyphs.py SCREENSHOT.ppm CLIENT_LEFT CLIENT_TOP"""

import collections
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
from image import Image  # noqa: E402

TITLES = 9
BAR_HEIGHT = 19  # Wine's menu bar, just above the client area
TITLE_GAP = 6  # blank columns between titles; the glyphs of one title stand closer


def main():
    with open(sys.argv[1], "rb") as f:
        shot = Image.from_ppm(f.read())
    left, top = int(sys.argv[2]), int(sys.argv[3])
    bar = shot.crop(left, top - BAR_HEIGHT, min(800, shot.width - left), BAR_HEIGHT)
    ink = [[sum(bar.pixel(x, y)) < 384 for y in range(bar.height)] for x in range(bar.width)]
    columns = [x for x in range(bar.width) if any(ink[x])]
    titles, pieces = [], []
    piece = []
    for i, x in enumerate(columns):
        if i and x - columns[i - 1] > TITLE_GAP:
            titles.append(x)
        if i and x - columns[i - 1] > 1:
            pieces.append(tuple(piece))
            piece = []
        piece.append(tuple(ink[x]))
    pieces.append(tuple(piece))
    title_count = len(titles) + 1 if columns else 0
    counts = collections.Counter(pieces)
    commonest = counts.most_common(1)[0][1] if pieces else 0
    report = (f"{title_count} titles, {len(pieces)} glyph pieces, {len(counts)} different, "
              f"the commonest {commonest} times")
    if title_count != TITLES or len(counts) < 30 or commonest > len(pieces) // 5:
        print(f"FAIL: {report}")
        sys.exit(1)
    print(f"ok ({report})")


if __name__ == "__main__":
    main()
