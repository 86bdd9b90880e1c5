#!/usr/bin/env python3
"""Benchmarks of the real program under Xvfb (not run by the test command):
- events delivered: xev, an X client of our own choosing, logs every MotionNotify and button
  event of a replay of the sample drawing at 5 ms per step; reported are the distinct positions
  and button events it saw against those the replay sends, and the per-step interval error as
  the client sees it (median, p99), in the server's millisecond timestamps;
- start-up to first paint: from the program's start until its canvas frame is on screen (an
  upper bound: it includes the screenshots' own latency; target <= 150 ms);
- resident memory after loading a full four-layer drawing on the default canvas (target 60 MB).
Usage: SORAMI_BIN=build/release/src/sorami bench/desktop/desktop_bench.py"""

import os
import re
import shutil
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e", "lib"))
import drawing  # noqa: E402
from image import find_frame  # noqa: E402
from programs import REPO, Sorami  # noqa: E402
from xsession import XSession, poll  # noqa: E402

PAUSE_VK = 0x13
ORIGIN = (58, 58)


def replay_steps(layers, aim):
    """The pointer positions and button changes a replay sends (two steps per pen-down move)."""
    steps = []
    for points in layers:
        if not points:
            continue
        prev_pen = points[0][0]
        px, py = points[0][1:]
        for pen, x, y in points:
            cx, cy = x - ORIGIN[0] + aim[0], y - ORIGIN[1] + aim[1]
            if pen == prev_pen and pen:
                steps.append(("move", int(px + (cx - px) / 2 + 0.5), int(py + (cy - py) / 2 + 0.5)))
            steps.append(("move", int(cx + 0.5), int(cy + 0.5)))
            steps.append(("button", pen != 0))
            px, py, prev_pen = cx, cy, pen
    return steps


def events_delivered(x):
    wd = os.path.join(x.home, "events")
    os.makedirs(wd)
    log = os.path.join(wd, "xev.log")
    xev = x.start(["xev", "-geometry", "700x500+0+0", "-event", "mouse"], log=log)
    window = x.wait_window(name="^Event Tester$")
    gx, gy = 0, 0
    sorami = Sorami(x, wd, args=[os.path.join(REPO, "samples", "sample.srm")],
                    system={"menu": {"HAYASA": 0}},
                    keys={drawing.DRAW_OUT: drawing.key_binding(PAUSE_VK)}, position=(960, 100))
    x.activate(window)
    x.move(gx + 100, gy + 100)
    time.sleep(0.3)
    start = os.path.getsize(log)
    x.key("Pause", hold_s=0.25)
    sorami.wait_replay(timeout=60)
    time.sleep(0.3)
    sorami.stop()
    xev.terminate()
    text = open(log, errors="replace").read()[start:]
    events = re.findall(r"(MotionNotify|ButtonPress|ButtonRelease) event.*?time (\d+), "
                        r"\((-?\d+),(-?\d+)\), root:\((-?\d+),(-?\d+)\)", text, re.S)
    moves = [(int(t), int(rx), int(ry)) for kind, t, _, _, rx, ry in events
             if kind == "MotionNotify"]
    buttons = [e for e in events if e[0] != "MotionNotify"]
    layers = drawing.read_srm(os.path.join(REPO, "samples", "sample.srm"))
    steps = replay_steps(layers, (100, 100))
    sent = []
    last = None
    for step in steps:
        if step[0] == "move":
            if step[1:] != last:
                sent.append(step[1:])
            last = step[1:]
    seen = [(rx, ry) for _, rx, ry in moves]
    print(f"events delivered: {len(seen)} motion events at distinct positions seen, "
          f"{len(sent)} distinct positions expected from the drawing; "
          f"{len(buttons)} button events")
    intervals = [b[0] - a[0] for a, b in zip(moves, moves[1:])]
    errors = sorted(abs(i - 5) for i in intervals if i < 50)  # pen-up jumps between strokes
    if errors:
        p99 = errors[min(len(errors) - 1, int(0.99 * len(errors)))]
        print(f"per-step interval error at 5 ms: median {statistics.median(errors)} ms, "
              f"p99 {p99} ms over {len(errors)} intervals")


def first_paint(x, runs=5):
    times = []
    for _ in range(runs):
        wd = os.path.join(x.home, f"start{len(times)}")
        os.makedirs(os.path.join(wd, "wav"))
        shutil.copy(os.path.join(REPO, "wav", "beep1.wav"), os.path.join(wd, "wav"))
        t0 = time.monotonic()
        process = x.start([os.environ["SORAMI_BIN"]], cwd=wd, log=os.path.join(wd, "out"))
        poll("the first paint", lambda: find_frame(x.screenshot(), 800, 428), 10, 0.02)
        times.append(1000 * (time.monotonic() - t0))
        process.terminate()
        process.wait()
    t0 = time.monotonic()
    for _ in range(5):
        x.screenshot()
    shot_ms = 1000 * (time.monotonic() - t0) / 5
    print(f"start-up to first paint: median {statistics.median(times):.0f} ms, best "
          f"{min(times):.0f} ms (each screenshot itself takes {shot_ms:.0f} ms)")


def resident_memory(x):
    wd = os.path.join(x.home, "memory")
    os.makedirs(wd)
    full = os.path.join(wd, "full.srm")
    layers = [[(1 if i % 50 else 0, 60 + (i * 7 + 97 * k) % 780, 60 + (i * 3 + 31 * k) % 410)
               for i in range(10000)] for k in range(4)]
    drawing.write_srm(full, layers)
    sorami = Sorami(x, wd, args=[full])
    time.sleep(0.5)
    with open(f"/proc/{sorami.process.pid}/status") as f:
        rss = [line for line in f if line.startswith("VmRSS")][0].split()[1]
    print(f"resident memory with four full layers: {int(rss) / 1024:.1f} MB")
    sorami.stop()


def main():
    with XSession() as x:
        resident_memory(x)
        events_delivered(x)
        first_paint(x)


if __name__ == "__main__":
    main()
