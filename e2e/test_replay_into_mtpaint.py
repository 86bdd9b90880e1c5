#!/usr/bin/env python3
"""Replays the sample drawing into mtPaint with the real keyboard while mtPaint has the focus,
at 16 ms and 5 ms per step, and compares mtPaint's canvas with Sorami's own rendering of the
drawing; then cancels a replay with Esc and resumes it with the resume key. The keys are the
built-in ones (Pause, Shift+Pause), except one run with draw-out bound to B, mtPaint's own
snap-to-grid key, which Sorami takes from mtPaint while it runs."""

import os
import re
import time

from harness import MtPaint, Sorami, XSession, check, drawing, finish, poll, workdir
from programs import REPO

SAMPLE = os.path.join(REPO, "samples", "sample.srm")
DRAW_OUT_KEY, RESUME_KEY = "Pause", "shift+Pause"
B_VK = 0x42
ORIGIN = (58, 58)  # where a drawing file puts the origin marker
AIM = (20, 20)  # the canvas pixel the pointer is on when the draw-out key goes down
MARKER_EDGE = ORIGIN[0] + 9


def expected_pixels(sorami):
    """The line pixels of Sorami's canvas, in mtPaint canvas coordinates; the origin marker's
    square and the frame are left out."""
    shot = sorami.session.screenshot()
    w, h = sorami.canvas
    pixels = set()
    for y in range(51, h + 50):
        for x in range(51, w + 50):
            if (x > MARKER_EDGE or y > MARKER_EDGE) and shot.is_ink(*sorami.screen(x, y)):
                pixels.add((x - ORIGIN[0] + AIM[0], y - ORIGIN[1] + AIM[1]))
    return pixels


def compare(canvas, expected):
    """The fraction of the expected pixels with ink within 1 px, and the ink pixels farther
    than 1 px from every expected one (a stray line)."""
    near = lambda p, s: any((p[0] + i, p[1] + j) in s for i in (-1, 0, 1) for j in (-1, 0, 1))
    inked = {(x, y) for y in range(canvas.height) for x in range(canvas.width)
             if canvas.is_ink(x, y)}
    hit = sum(1 for p in expected if near(p, inked))
    stray = sum(1 for p in inked if not near(p, expected))
    return hit / len(expected), stray


def start(x, speed_row, keys=None):
    wd = workdir("replay")
    paint = MtPaint(x, wd)
    sorami = Sorami(x, wd, args=[SAMPLE], system={"menu": {"HAYASA": speed_row}}, keys=keys,
                    position=(960, 100))
    expected = expected_pixels(sorami)
    paint.choose_paint_tool()
    x.move(paint.origin[0] + AIM[0], paint.origin[1] + AIM[1])
    return paint, sorami, expected


def replay(x, speed_row, wait_ms, target, key=DRAW_OUT_KEY, keys=None):
    paint, sorami, expected = start(x, speed_row, keys)
    check(paint.canvas_image().data == b"\xff" * (3 * paint.w * paint.h),
          "mtPaint's canvas is blank before the replay")
    x.key(key, hold_s=0.25)
    sorami.wait_replay(timeout=60)
    fraction, stray = compare(paint.canvas_image(), expected)
    print(f"     {wait_ms} ms per step, {key}: {100 * fraction:.2f} % of {len(expected)} line pixels "
          f"inked, {stray} stray pixels", flush=True)
    check(fraction >= target, f"{wait_ms} ms per step reaches {100 * target:.0f} % (F4 gave "
          "mtPaint's paint tool, the drawing landed under the pointer)")
    # The replay read mtPaint back: what it measured, and that it drew nothing again.
    title = poll("the read-back's fidelity in the title",
                 lambda: (lambda t: t if "描き出し完了" in t else None)(
                     x.xdotool("getwindowname", sorami.window)), 3, 0.05)
    print(f"     title: {title!r}", flush=True)
    measured = float(re.search(r"描き出し完了　([0-9.]+)%", title).group(1))
    check(measured >= 99.5 and "描き直し" not in title,
          f"the replay measured {measured} % in mtPaint, without drawing again")
    sorami.stop()
    paint.stop()


def cancel_and_resume(x):
    paint, sorami, expected = start(x, 2)
    x.key(DRAW_OUT_KEY, hold_s=0.25)
    sorami.wait_replay_start()
    time.sleep(1.5)
    x.key("Escape", hold_s=0.2)
    sorami.wait_replay(timeout=30, started=True)
    ended = time.monotonic()
    fraction, stray = compare(paint.canvas_image(), expected)
    check(0.05 < fraction < 0.9, f"Esc stopped the replay part-way ({100 * fraction:.1f} %)")
    check(stray == 0, f"no stray line after the cancel ({stray} pixels)")
    time.sleep(max(0.0, ended + 4.3 - time.monotonic()))
    x.key(RESUME_KEY, hold_s=0.25)
    sorami.wait_replay(timeout=60)
    fraction, stray = compare(paint.canvas_image(), expected)
    print(f"     resumed: {100 * fraction:.2f} % inked, {stray} stray pixels", flush=True)
    # The resume draws the segment that Esc cut off again from its start.
    check(fraction >= 0.999, "the resume key finished the picture")
    check(stray == 0, "no stray line after the resume")
    sorami.stop()
    paint.stop()


def main():
    with XSession() as x:
        replay(x, 2, 16, 0.99)
        replay(x, 0, 5, 0.97)
        # B reaching mtPaint would snap its strokes to a grid.
        replay(x, 2, 16, 0.99, key="b", keys={drawing.DRAW_OUT: drawing.key_binding(B_VK)})
        cancel_and_resume(x)
    finish()


if __name__ == "__main__":
    main()
