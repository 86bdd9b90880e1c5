#!/usr/bin/env python3
"""Draws with the real mouse (a free-hand stroke, a box with R, a circle with C), saves through
the real save dialog as .srm and .dat, checks the points in both files, and loads each back in
a fresh start to check the canvas pixels."""

import math
import os
import time

from harness import XSession, Sorami, check, drawing, finish, poll, workdir

SAVE_TITLE = "とっととファイルを選べ。"
STROKE = [(120 + 4 * i, 150 + int(30 * math.sin(i / 6))) for i in range(40)]
BOX = ((400, 100), (500, 180))
CIRCLE = ((650, 250), (690, 280))  # radius 50 around the press


def distance_to_path(p, path):
    best = math.inf
    for (ax, ay), (bx, by) in zip(path, path[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy))
    return best


def save_as(x, sorami, name):
    """File menu, the save command, the name typed into Qt's dialog."""
    x.activate(sorami.window)
    x.key("alt+f")
    time.sleep(0.3)
    for _ in range(2):  # the first item is highlighted; the save command is the third
        x.key("Down")
    x.key("Return")
    dialog = x.wait_window(name=f"^{SAVE_TITLE}$")
    time.sleep(0.3)
    x.key("ctrl+a")
    x.type(os.path.join(sorami.workdir, name))
    x.key("Return")
    path = os.path.join(sorami.workdir, name)
    poll(f"{name} to be written", lambda: os.path.exists(path), 10)
    poll("the dialog to close", lambda: dialog not in x.windows(name=f"^{SAVE_TITLE}$"), 10)
    return path


def check_stroke(points):
    down = [p for p in points if p[0] == 1]
    check(points[0] == (1, *STROKE[0]), f"the stroke starts down at the press {points[0]}")
    check(points[-1] == (0, *STROKE[-1]), f"the stroke ends up at the release {points[-1]}")
    far = [p for p in points if distance_to_path(p[1:], STROKE) > 1.5]
    check(not far, f"every stroke point lies on the dragged path (off: {far[:3]})")
    check(len(down) >= len(STROKE) // 2, f"{len(down)} of {len(STROKE)} moves recorded")


def check_canvas(sorami, points, what):
    shot = sorami.session.screenshot()
    missing = []
    for (a, b) in drawing.segments(points):
        for t in (0.25, 0.5, 0.75):
            px = round(a[0] + (b[0] - a[0]) * t)
            py = round(a[1] + (b[1] - a[1]) * t)
            sx, sy = sorami.screen(px, py)
            if not any(shot.is_ink(sx + i, sy + j) for i in (-1, 0, 1) for j in (-1, 0, 1)):
                missing.append((px, py))
    check(not missing, f"{what}: every line is on the canvas (missing near {missing[:3]})")


def main():
    with XSession() as x:
        wd = workdir("draw")
        sorami = Sorami(x, wd)
        x.drag([sorami.screen(*p) for p in STROKE])
        x.activate(sorami.window)
        x.key("r")
        x.drag([sorami.screen(*BOX[0]), sorami.screen(450, 140), sorami.screen(*BOX[1])])
        x.key("c")
        x.drag([sorami.screen(*CIRCLE[0]), sorami.screen(670, 260), sorami.screen(*CIRCLE[1])])
        srm = save_as(x, sorami, "drawing.srm")
        dat = save_as(x, sorami, "layer.dat")
        sorami.stop()

        layers = drawing.read_srm(srm)
        check(all(not layer for layer in layers[1:]), "only layer 1 has points in the .srm")
        points = layers[0]
        expected_shapes = (drawing.box_points(*BOX[0], *BOX[1]) +
                           drawing.circle_points(*CIRCLE[0], *CIRCLE[1]))
        n_shapes = len(expected_shapes)
        check_stroke(points[:-n_shapes])
        check(points[-n_shapes:] == expected_shapes, "the box and the circle exactly as generated")
        origin, dat_points = drawing.read_dat(dat)
        check(dat_points == points, "the .dat holds the same points")
        check(origin == STROKE[0], f"the .dat's origin is the first press {origin}")

        for path in (srm, dat):
            fresh = Sorami(x, workdir("load"), args=[path])
            check_canvas(fresh, points, f"{os.path.basename(path)} loaded at start-up")
            fresh.stop()
    finish()


if __name__ == "__main__":
    main()
