#!/usr/bin/env python3
"""Checks what the logging canvas received from a replay of a single-layer .dat against the
events the replay must send: the drawing's origin under the pointer as it was when the trigger
went down, per stroke one press at its first point and one release at its last, and between
them every move (a midpoint and then the point, for each pen-down step) in order.

    replay_log.py DRAWING.dat POINTER_X POINTER_Y CANVAS.log"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import drawing  # noqa: E402


def rounded(v):
    return math.floor(v + 0.5)


def expected_strokes(origin, points, pointer):
    """[(press, [moves], release)] in screen coordinates."""
    strokes, moves, press = [], [], None
    previous, previous_pen = None, 0
    for pen, x, y in points:
        c = (x - origin[0] + pointer[0], y - origin[1] + pointer[1])
        if pen and previous_pen:
            moves.append((rounded(previous[0] + (c[0] - previous[0]) / 2),
                          rounded(previous[1] + (c[1] - previous[1]) / 2)))
            moves.append(c)
        elif pen:
            press, moves = c, []
        elif previous_pen:
            strokes.append((press, moves, c))
        previous, previous_pen = c, pen
    return strokes


def logged_strokes(lines):
    strokes, moves, press = [], [], None
    for line in lines:
        what, x, y = line.split()
        p = (int(x), int(y))
        if what == "down":
            press, moves = p, []
        elif what == "up" and press is not None:
            strokes.append((press, moves, p))
            press = None
        elif what == "move" and press is not None:
            moves.append(p)
    return strokes


def without_repeats(positions):
    """Wine also reports a move where a press or a release happens; the same position twice in a
    row is one move."""
    return [p for i, p in enumerate(positions) if i == 0 or p != positions[i - 1]]


def main():
    origin, points = drawing.read_dat(sys.argv[1])
    pointer = (int(sys.argv[2]), int(sys.argv[3]))
    with open(sys.argv[4]) as f:
        lines = [line for line in f if line.strip()]
    expected = expected_strokes(origin, points, pointer)
    got = logged_strokes(lines)
    downs = sum(1 for line in lines if line.startswith("down"))
    ups = sum(1 for line in lines if line.startswith("up"))
    faults = []
    if downs != len(expected) or ups != len(expected):
        faults.append(f"{downs} presses and {ups} releases for {len(expected)} strokes")
    for i, (want, have) in enumerate(zip(expected, got)):
        if have[0] != want[0] or have[2] != want[2]:
            faults.append(f"stroke {i + 1}: pressed at {have[0]} and released at {have[2]}, "
                          f"not {want[0]} and {want[2]}")
        start = [want[0]]
        if without_repeats(start + have[1]) != without_repeats(start + want[1]):
            faults.append(f"stroke {i + 1}: moves {have[1]}, not {want[1]}")
    if faults:
        print("FAIL: " + "; ".join(faults))
        sys.exit(1)
    print(f"ok ({len(expected)} strokes, {sum(len(s[1]) for s in expected)} moves)")


if __name__ == "__main__":
    main()
