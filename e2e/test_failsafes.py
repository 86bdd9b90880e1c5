#!/usr/bin/env python3
"""The replay's fail-safes with the real program into mtPaint: the user moving the mouse during
a replay pauses it within a step, with the title saying so; a window put over the target pauses
it before its next press; SIGTERM, SIGINT, SIGHUP (the terminal closed) and SIGQUIT during a
replay end the program in order. After each, the pointer's left button is up. The X server killed
during a replay: the program leaves with code 1, never by a crash."""

import ctypes
import os
import signal
import time

from harness import MtPaint, Sorami, XSession, check, drawing, finish, poll, workdir
from programs import REPO

SAMPLE = os.path.join(REPO, "samples", "sample.srm")
DRAW_OUT_KEY, DRAW_OUT_VK = "Pause", 0x13
AIM = (20, 20)


def left_button_down(session):
    """The left button in the pointer's mask, as the X server has it."""
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(session.env["DISPLAY"].encode())
    root, child = ctypes.c_ulong(), ctypes.c_ulong()
    rx, ry, wx, wy = (ctypes.c_int() for _ in range(4))
    mask = ctypes.c_uint()
    xlib.XQueryPointer(ctypes.c_void_p(display), ctypes.c_ulong(xlib.XDefaultRootWindow(display)),
                       ctypes.byref(root), ctypes.byref(child), ctypes.byref(rx),
                       ctypes.byref(ry), ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask))
    xlib.XCloseDisplay(display)
    return bool(mask.value & (1 << 8))


def start_replay(x):
    wd = workdir("failsafe")
    paint = MtPaint(x, wd)
    sorami = Sorami(x, wd, args=[SAMPLE], system={"menu": {"HAYASA": 2}},
                    keys={drawing.DRAW_OUT: drawing.key_binding(DRAW_OUT_VK)}, position=(960, 100))
    paint.choose_paint_tool()
    x.move(paint.origin[0] + AIM[0], paint.origin[1] + AIM[1])
    x.key(DRAW_OUT_KEY, hold_s=0.25)
    sorami.wait_replay_start()
    time.sleep(1.0)  # well into the drawing, with strokes pressed and released
    return paint, sorami


def user_takes_the_mouse(x):
    paint, sorami = start_replay(x)
    x.hand_move(1500, 900)
    moved = time.monotonic()
    sorami.wait_replay(timeout=5, started=True)
    paused_after = time.monotonic() - moved
    title = poll("the paused title", lambda: (lambda t: t if "一時停止" in t else None)(
        x.xdotool("getwindowname", sorami.window)), 3, 0.05)
    print(f"     paused {1000 * paused_after:.0f} ms after the move: {title!r}", flush=True)
    check(paused_after < 1.0, "the user's mouse move paused the replay at once")
    check(title.endswith("再開は Shift+Pause"),
          "the title says how to resume (the resume key in force, Shift+Pause)")
    check(not left_button_down(x), "the button is up after the pause")
    check(sorami.process.poll() is None, "the program runs on")
    sorami.stop()
    paint.stop()


def another_window_covers_the_target(x):
    paint, sorami = start_replay(x)
    cover = x.start(["xev", "-geometry", "900x700+0+0"], log=os.path.join(sorami.workdir, "xev"))
    sorami.wait_replay(timeout=5, started=True)
    title = poll("the paused title", lambda: (lambda t: t if "一時停止" in t else None)(
        x.xdotool("getwindowname", sorami.window)), 3, 0.05)
    print(f"     covered: {title!r}", flush=True)
    check("描き先のウィンドウが変わりました" in title and title.endswith("再開は Shift+Pause"),
          "a window over the target pauses the replay before its next press")
    check(not left_button_down(x), "the button is up after the pause")
    cover.terminate()
    sorami.stop()
    paint.stop()


def signal_ends_in_order(x, sig):
    paint, sorami = start_replay(x)
    sent = time.monotonic()
    sorami.process.send_signal(sig)
    try:
        code = sorami.process.wait(timeout=5)
    except Exception:  # noqa: BLE001 - a hang is the failure reported below
        code = None
    name = signal.Signals(sig).name
    print(f"     {name}: ended with {code} after {time.monotonic() - sent:.2f} s", flush=True)
    check(code == 0, f"{name} during a replay ends the program in order")
    check(not left_button_down(x), f"the button is up after {name}")
    sorami.stop()
    paint.stop()


def server_goes_away(runs):
    codes, xlib_exits = [], 0
    for run in range(runs):
        x = XSession()
        with x:
            _, sorami = start_replay(x)
            time.sleep(0.1 * run)
            # Ended, not killed: the server removes its lock, and the clients lose it alike.
            x.server.terminate()
            try:
                codes.append(sorami.process.wait(timeout=10))
            except Exception:  # noqa: BLE001 - a hang is the failure reported below
                codes.append(None)
                sorami.process.kill()
            with open(os.path.join(sorami.workdir, "sorami.out"), errors="replace") as log:
                # Xlib's own last words: its default handler exited instead of ours closing.
                xlib_exits += "X connection to" in log.read()
    print(f"     exit codes with the server killed during a replay: {codes}", flush=True)
    check(all(code == 1 for code in codes), "the program leaves in order when the X server goes")
    check(xlib_exits == 0, "no connection of ours was ended by Xlib's default handler")


def main():
    with XSession() as x:
        user_takes_the_mouse(x)
        another_window_covers_the_target(x)
        signal_ends_in_order(x, signal.SIGTERM)
        signal_ends_in_order(x, signal.SIGINT)
        signal_ends_in_order(x, signal.SIGHUP)
        signal_ends_in_order(x, signal.SIGQUIT)
    server_goes_away(5)
    finish()


if __name__ == "__main__":
    main()
