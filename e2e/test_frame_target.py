#!/usr/bin/env python3
"""Replays into a target that draws once per display frame (frame_canvas: the moves of a frame
coalesced to the last, lines between the frames' samples while the button is down, as web pages
draw): sharp corners, free-hand curves of small steps and many short bent strokes at 5 ms per
step must reach 99.5 % of their path pixels with the frame holds on, and with the holds off once
the read-back has drawn again what it saw lost; a target that drops every 7th stroke gets them
drawn again to 99.5 % too. What each redrew and what the read-back and its redrawing cost in time
are printed, as is the sample drawing's replay time with and without the holds. A window that
draws nothing pauses the replay within the first strokes, with the reason."""

import math
import os
import subprocess
import time

from harness import Sorami, XSession, check, drawing, finish, workdir
from programs import REPO

DRAW_OUT_KEY, DRAW_OUT_VK = "Pause", 0x13
ORIGIN = (58, 58)  # where a drawing file puts the origin marker
AIM = (100, 100)  # the screen position of the origin marker: the pointer at the trigger
CANVAS = (0, 0, 900, 700)
TARGET = 0.995


def frame_canvas_binary():
    return os.environ.get("FRAME_CANVAS_BIN", os.path.join(
        REPO, "build", "release", "e2e", "frame_canvas", "frame_canvas"))


def stroke(points):
    """One stroke through the points: up, down at each, up at the last."""
    return [(0, *points[0])] + [(1, x, y) for x, y in points] + [(0, *points[-1])]


def corners():
    layer = []
    for k in range(8):
        y0 = 70 + 50 * k
        layer += stroke([(70 + 22 * i, y0 + (22 if i % 2 else 0)) for i in range(14)])
    return layer


def curves():
    layer = []
    for k in range(6):
        cx, cy, r = 140 + 150 * (k % 3), 150 + 200 * (k // 3), 40 + 8 * k
        steps = int(2 * math.pi * r / 3)
        layer += stroke([(round(cx + r * math.cos(2 * math.pi * i / steps)),
                          round(cy + r * math.sin(2 * math.pi * i / steps)))
                         for i in range(steps + 1)])
    return layer


def bent_strokes():
    layer = []
    for row in range(10):
        for col in range(14):
            x, y = 70 + 36 * col, 70 + 45 * row
            layer += stroke([(x, y), (x + 8, y + 12), (x + 18, y + 4)])
    return layer


def path_pixels(layer):
    """Screen pixels on the lines the layer draws."""
    pixels = set()
    for (x0, y0), (x1, y1) in drawing.segments(layer):
        n = max(abs(x1 - x0), abs(y1 - y0), 1) * 4
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n - ORIGIN[0] + AIM[0]
            y = y0 + (y1 - y0) * i / n - ORIGIN[1] + AIM[1]
            pixels.add((math.floor(x + 0.5), math.floor(y + 0.5)))
    return pixels


def inked_fraction(image, expected):
    hit = sum(1 for (x, y) in expected
              if any(image.is_ink(x + i, y + j) for i in (-1, 0, 1) for j in (-1, 0, 1)))
    return hit / len(expected)


def replay(x, layer, hold_ms, speed_row=0, drop_every=0, with_title=False, verify=True):
    """The fraction of the path inked, and the replay's time in seconds (and its last title)."""
    wd = workdir("frame")
    path = os.path.join(wd, "drawing.srm")
    drawing.write_srm(path, [layer])
    extra = [str(drop_every)] if drop_every else []
    canvas = x.start([frame_canvas_binary(), *map(str, CANVAS), *extra], cwd=wd,
                     log=os.path.join(wd, "canvas.out"))
    sorami = Sorami(x, wd, args=[path], position=(960, 100),
                    system={"menu": {"HAYASA": speed_row},
                            "safety": {"FRAME": hold_ms, "KENSHO": int(verify)}},
                    keys={drawing.DRAW_OUT: drawing.key_binding(DRAW_OUT_VK)})
    x.move(*AIM)
    x.key(DRAW_OUT_KEY, hold_s=0.25)
    sorami.wait_replay_start()
    started = time.monotonic()
    sorami.wait_replay(timeout=300, started=True)
    took = time.monotonic() - started
    time.sleep(0.1)
    fraction = inked_fraction(x.screenshot().crop(0, 0, CANVAS[2], CANVAS[3]),
                              path_pixels(layer))
    title = x.xdotool("getwindowname", sorami.window)
    sorami.stop()
    canvas.terminate()
    canvas.wait(timeout=5)
    return (fraction, took, title) if with_title else (fraction, took)


def draws_nothing(x):
    """A plain window that draws nothing of what it is sent (frame_canvas dropping every
    stroke): the replay pauses within the first strokes, saying why."""
    wd = workdir("nothing")
    path = os.path.join(wd, "drawing.srm")
    drawing.write_srm(path, [bent_strokes()])
    canvas = x.start([frame_canvas_binary(), *map(str, CANVAS), "1"], cwd=wd,
                     log=os.path.join(wd, "canvas.out"))
    sorami = Sorami(x, wd, args=[path], position=(960, 100),
                    system={"menu": {"HAYASA": 0}, "safety": {"FRAME": 17}},
                    keys={drawing.DRAW_OUT: drawing.key_binding(DRAW_OUT_VK)})
    x.move(*AIM)
    x.key(DRAW_OUT_KEY, hold_s=0.25)
    sorami.wait_replay_start()
    started = time.monotonic()
    sorami.wait_replay(timeout=60, started=True)
    took = time.monotonic() - started
    title = x.xdotool("getwindowname", sorami.window)
    where = dict(kv.split(":") for kv in x.xdotool("getmouselocation").split()[:2])
    pointer = int(where["x"]), int(where["y"])
    print(f"     a window that draws nothing: paused after {took:.2f} s with the pointer at "
          f"{pointer} ({title!r})", flush=True)
    check("一時停止：描き先に線が出ていません（ツールと色を確かめてください）" in title,
          "a window that draws nothing pauses the replay with the reason")
    # The first row's strokes start 36 px apart from (112, 112): the pause came within its
    # first eight, of 140.
    check(pointer[1] < 112 + 45 and pointer[0] < 112 + 8 * 36,
          "the replay paused within the first strokes")
    sorami.stop()
    canvas.terminate()
    canvas.wait(timeout=5)


def main():
    if not os.path.exists(frame_canvas_binary()):
        subprocess.run(["cmake", "--build", "--preset", "release", "--target", "frame_canvas"],
                       cwd=REPO, check=True)
    with XSession() as x:
        for name, layer in (("sharp corners", corners()), ("small-step curves", curves()),
                            ("short bent strokes", bent_strokes())):
            held, _ = replay(x, layer, 17)
            plain, took, title = replay(x, layer, 0, with_title=True)
            unread, took_unread = replay(x, layer, 0, verify=False)
            print(f"     {name} at 5 ms per step: {100 * held:.2f} % inked with holds; FRAME=0: "
                  f"{100 * unread:.2f} % without the read-back in {took_unread:.2f} s, "
                  f"{100 * plain:.2f} % with it in {took:.2f} s ({title!r})", flush=True)
            check(held >= TARGET, f"{name} reach {100 * TARGET:.1f} % with the frame holds")
            check(plain >= TARGET and "描き出し完了" in title,
                  f"{name} with FRAME=0 reach {100 * TARGET:.1f} % after the read-back's redraw")
        dropping, took, title = replay(x, bent_strokes(), 17, drop_every=7, with_title=True)
        print(f"     a target dropping every 7th stroke: {100 * dropping:.2f} % inked in "
              f"{took:.2f} s ({title!r})", flush=True)
        check(dropping >= TARGET and "本描き直し" in title,
              f"the dropped strokes were drawn again to {100 * TARGET:.1f} %, and the title said "
              "what it redrew")
        draws_nothing(x)
        sample = [[p for p in layer] for layer in drawing.read_srm(
            os.path.join(REPO, "samples", "sample.srm"))]
        points = [p for layer in sample for p in layer]
        # The replay's own time, without the read-back and what it may draw again.
        _, with_holds = replay(x, points, 17, verify=False)
        _, without = replay(x, points, 0, verify=False)
        print(f"     samples/sample.srm at 5 ms per step: {with_holds:.2f} s with holds, "
              f"{without:.2f} s without (+{100 * (with_holds / without - 1):.0f} %)", flush=True)
        check(without < 0.9 * with_holds, "FRAME=0 replays without the frame holds")
    finish()


if __name__ == "__main__":
    main()
