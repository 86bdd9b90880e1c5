#!/usr/bin/env python3
"""Benchmarks of the real program under Xvfb (not run by the test command):
- events delivered: xev, an X client of our own choosing, logs every MotionNotify and button
  event of a replay of the sample drawing at 5 ms per step; reported are the motion events and
  distinct positions it saw against the moves the replay sends, the presses against the
  strokes, and the per-step interval error as the client sees it (median, p99), in the
  server's millisecond timestamps;
- start-up to first paint: from the program's start until its canvas frame is on screen, read
  back from the server every 3 to 4 ms where a first start put it (target <= 150 ms);
- resident memory after loading a full four-layer drawing, on the default canvas (target
  <= 55 MB) and on the largest, 3840 x 2160 (target <= 150 MB);
- the program's CPU per message with four full layers, through the Qt backend, on both canvases:
  a stroke point in Line mode (a move with the button held), a step of the layer moved by the
  Up key (a repaint after the active layer changed; targets <= 1 ms and <= 4 ms), and a
  visibility turn of another layer (a repaint after the other layers changed); each the
  program's user and system time over a batch of messages, min/median/max over the batches.
Usage: SORAMI_BIN=build/release/src/sorami bench/desktop/desktop_bench.py"""

import ctypes
import math
import random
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


def round_half_up(v):
    return math.floor(v + 0.5)


def replay_positions(layers, aim):
    """The pointer positions a replay without subdivision sends, in order: each layer starts
    from its first point as its own predecessor, and a pen-down move is its midpoint and then
    the point; pen-up points and pen changes are one move each."""
    positions = []
    for points in layers:
        if not points:
            continue
        screen = [(x - ORIGIN[0] + aim[0], y - ORIGIN[1] + aim[1]) for _, x, y in points]
        prev_pen, (px, py) = points[0][0], screen[0]
        for (pen, _, _), (cx, cy) in zip(points, screen):
            if pen == prev_pen and pen:
                positions.append((round_half_up(px + (cx - px) / 2),
                                  round_half_up(py + (cy - py) / 2)))
            positions.append((round_half_up(cx), round_half_up(cy)))
            prev_pen, px, py = pen, cx, cy
    return positions


def distinct_moves(positions, start):
    """The positions that move the pointer: a move to the pixel it is on gives no event."""
    moves = []
    last = start
    for p in positions:
        if p != last:
            moves.append(p)
        last = p
    return moves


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
    aim = (gx + 100, gy + 100)
    sent = replay_positions(layers, aim)
    seen = [(rx, ry) for _, rx, ry in moves]
    presses = sum(1 for e in buttons if e[0] == "ButtonPress")
    strokes = sum(1 for points in layers
                  for a, b in zip([(0,)] + points, points) if b[0] and not a[0])
    # Servers differ on a move to the pixel the pointer is on (Xvfb reports it), so the
    # positions are compared with repeats folded.
    same = distinct_moves(seen, aim) == distinct_moves(sent, aim)
    print(f"events delivered: {len(seen)} MotionNotify for the {len(sent)} moves the replay "
          f"sends; {len(distinct_moves(seen, aim))} distinct positions seen of "
          f"{len(distinct_moves(sent, aim))} sent ({'all, in order' if same else 'NOT the same'}); "
          f"{presses} presses for {strokes} strokes, {len(buttons)} button events")
    intervals = [b[0] - a[0] for a, b in zip(moves, moves[1:])]
    errors = sorted(abs(i - 5) for i in intervals if i < 50)  # pen-up jumps between strokes
    if errors:
        p99 = errors[min(len(errors) - 1, int(0.99 * len(errors)))]
        print(f"per-step interval error at 5 ms: median {statistics.median(errors)} ms, "
              f"p99 {p99} ms over {len(errors)} intervals")


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class FrameProbe:
    """Reads one screen rectangle straight from the X server (a screenshot through ImageMagick
    takes longer than the start-up itself) and says whether the default canvas frame stands in
    it: the top edge black for exactly its 801 pixels, both lower corners black, inside white."""

    Z_PIXMAP = 2

    def __init__(self, display, client):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XGetImage.restype = ctypes.POINTER(_XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 2 + [ctypes.c_ulong, ctypes.c_int]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display}")
        self.root = self.xlib.XDefaultRootWindow(self.display)
        # Client pixels (49, 49) to (851, 479): the frame with a pixel of margin.
        self.left, self.top = client[0] + 49, client[1] + 49
        self.w, self.h = 803, 431

    def painted(self):
        image = self.xlib.XGetImage(self.display, self.root, self.left, self.top, self.w, self.h,
                                    ctypes.c_ulong(0xFFFFFFFF), self.Z_PIXMAP)
        if not image:
            return False
        img = image.contents
        blob = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        self.xlib.XFree(ctypes.c_void_p(img.data))
        self.xlib.XFree(image)

        def rgb(cx, cy):  # client coordinates; 32-bit pixels, blue first
            i = (cy - 49) * img.bytes_per_line + 4 * (cx - 49)
            return blob[i + 2], blob[i + 1], blob[i]

        black, white = (0, 0, 0), (255, 255, 255)
        top = blob[img.bytes_per_line:2 * img.bytes_per_line]
        edge = all(top[4 * (cx - 49):4 * (cx - 49) + 3] == b"\0\0\0" for cx in range(50, 851))
        return (edge and rgb(49, 50) != black and rgb(851, 50) != black and
                rgb(50, 478) == black and rgb(850, 478) == black and rgb(51, 51) == white)

    def close(self):
        self.xlib.XCloseDisplay(self.display)


def start_plain(x, name):
    wd = os.path.join(x.home, name)
    os.makedirs(os.path.join(wd, "wav"))
    shutil.copy(os.path.join(REPO, "wav", "beep1.wav"), os.path.join(wd, "wav"))
    return x.start([os.environ["SORAMI_BIN"]], cwd=wd, log=os.path.join(wd, "out"))


def first_paint(x, runs=5):
    # A first start shows where the window manager puts the window; the timed starts must
    # land in the same place, which a screenshot confirms after each of them.
    process = start_plain(x, "place")
    client = poll("the first paint", lambda: find_frame(x.screenshot(), 800, 428), 10, 0.05)
    process.terminate()
    process.wait()
    probe = FrameProbe(x.display, client)
    times = []
    try:
        for run in range(runs):
            time.sleep(0.3)
            if probe.painted():
                raise RuntimeError("the canvas frame is on screen before the start")
            t0 = time.monotonic()
            process = start_plain(x, f"start{run}")
            poll("the first paint", probe.painted, 10, 0.0005)
            times.append(1000 * (time.monotonic() - t0))
            placed = find_frame(x.screenshot(), 800, 428)
            process.terminate()
            process.wait()
            if placed != client:
                raise RuntimeError(f"start {run} placed the client area at {placed}, not {client}")
    finally:
        probe.close()
    print(f"start-up to first paint: median {statistics.median(times):.0f} ms, best "
          f"{min(times):.0f} ms, worst {max(times):.0f} ms over {runs} starts")


def full_layers(w, h, seed):
    """Four layers of 10000 points: strokes of 50 points wandering over the canvas in segments
    of 20 pixels, turned back 10 pixels inside the frame, which stays to be found on the screen
    (client coordinates, as the file stores them)."""
    rng = random.Random(seed)
    layers = []
    for _ in range(4):
        x, y, points = 50 + w // 2, 50 + h // 2, []
        for i in range(10000):
            a = rng.uniform(0, 2 * math.pi)
            nx, ny = x + round(20 * math.cos(a)), y + round(20 * math.sin(a))
            x = 2 * x - nx if nx < 60 or nx > 40 + w else nx
            y = 2 * y - ny if ny < 60 or ny > 40 + h else ny
            points.append((0 if i % 50 == 49 else 1, x, y))
        layers.append(points)
    return layers


def start_full(x, name, canvas):
    wd = os.path.join(x.home, name)
    os.makedirs(wd)
    full = os.path.join(wd, "full.srm")
    drawing.write_srm(full, full_layers(*canvas, 7))
    system = {"field": {"X": canvas[0], "Y": canvas[1]}}
    return Sorami(x, wd, args=[full], system=system, canvas=canvas, position=(0, 0))


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        return int([line for line in f if line.startswith("VmRSS")][0].split()[1]) / 1024


def cpu_s(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def settle(pid, quiet_s=0.3, timeout=60):
    """Waits until the program has used no CPU for quiet_s: every message is handled."""
    deadline = time.monotonic() + timeout
    last = cpu_s(pid)
    while time.monotonic() < deadline:
        time.sleep(quiet_s)
        now = cpu_s(pid)
        if now == last:
            return now
        last = now
    raise TimeoutError("the program did not go idle")


def per_message_ms(x, sorami, batches, count, send):
    """The program's CPU per message over each batch of count messages sent by send()."""
    pid = sorami.process.pid
    figures = []
    for _ in range(batches):
        before = settle(pid)
        send(count)
        after = settle(pid)
        figures.append(1000 * (after - before) / count)
    return min(figures), statistics.median(figures), max(figures)


def repaint_cpu(x, canvas):
    sorami = start_full(x, f"cpu{canvas[0]}", canvas)
    x.activate(sorami.window)
    cx, cy = sorami.screen(50 + canvas[0] // 2, 50 + canvas[1] // 2)
    x.move(cx, cy)
    label = f"{canvas[0]} x {canvas[1]}"

    def stroke(count):
        x.xdotool("mousedown", 1)
        for i in range(count):
            x.xdotool("mousemove", "--sync", cx + 40 * math.cos(i / 9), cy + 40 * math.sin(i / 7))
        x.xdotool("mouseup", 1)

    def keys(name):
        return lambda count: x.xdotool("key", "--delay", "8", *([name] * count))

    for what, send, count in (("a stroke point in Line mode", stroke, 200),
                              ("a layer-move step (Up)", keys("Up"), 200),
                              ("another layer shown or hidden", keys("shift+2"), 100)):
        low, mid, high = per_message_ms(x, sorami, 5, count, send)
        print(f"CPU per message at {label}, {what}: min {low:.2f} / median {mid:.2f} / "
              f"max {high:.2f} ms")
    print(f"resident memory with four full layers at {label}: "
          f"{resident_mb(sorami.process.pid):.1f} MB")
    sorami.stop()


def main():
    with XSession() as x:
        repaint_cpu(x, (800, 428))
        events_delivered(x)
        first_paint(x)
    # The largest canvas needs a screen that holds its window.
    with XSession(4100, 2500) as x:
        repaint_cpu(x, (3840, 2160))


if __name__ == "__main__":
    main()
