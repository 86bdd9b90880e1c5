#!/usr/bin/env python3
"""Sorami native on a headless sway: the backend chosen from WAYLAND_DISPLAY, the start-up line
naming what this compositor cannot give, and the sample replayed at 16 ms and 5 ms per step
through the virtual pointer into the repository's own Wayland target, started by
`sorami --trigger drawout`; the target's picture is compared with the drawing's own export.
Then the draw-out key through sway's bindings, typed on a virtual keyboard (wtype)."""

import os
import shutil
import signal
import subprocess
import sys
import time

from harness import check, drawing, finish
from image import Image
from programs import REPO, default_binary
from swaysession import SwaySession
from xsession import poll

SAMPLE = os.path.join(REPO, "samples", "sample.srm")


def canvas_binary():
    return os.environ.get("WAYLAND_CANVAS_BIN", os.path.join(
        REPO, "build", "release", "e2e", "wayland_canvas", "wayland_canvas"))


def read_ppm(path):
    with open(path, "rb") as f:
        return Image.from_ppm(f.read())


def ink(image):
    return {(x, y) for y in range(image.height) for x in range(image.width)
            if image.is_ink(x, y)}


def inked_fraction(expected, canvas):
    """The fraction of the drawing's pixels with ink within 1 px in the target, at the offset
    that lines the two up best (the drawing lands around the pointer: only its shape counts),
    and the target's ink pixels farther than 1 px from every drawing pixel."""
    if not canvas:
        return 0.0, 0
    ex0 = min(x for x, _ in expected)
    ey0 = min(y for _, y in expected)
    cx0 = min(x for x, _ in canvas)
    cy0 = min(y for _, y in canvas)
    near = lambda p, s: any((p[0] + i, p[1] + j) in s for i in (-1, 0, 1) for j in (-1, 0, 1))
    best = (0.0, 0)
    for dx in range(-2, 3):
        for dy in range(-2, 3):
            moved = {(x - ex0 + cx0 + dx, y - ey0 + cy0 + dy) for x, y in expected}
            hit = sum(1 for p in moved if near(p, canvas)) / len(moved)
            if hit > best[0]:
                stray = sum(1 for p in canvas if not near(p, moved))
                best = (hit, stray)
    return best


def main_window_shown(session):
    """Sorami's main window is mapped (its overlay panel, smaller, is a window of its own)."""
    return any(app == "sorami" and rect["width"] > 400 for app, rect in session.windows())


def replay(session, speed_row, wait_ms, expected):
    work = session.folder(f"replay-{wait_ms}ms")
    os.makedirs(os.path.join(work, "wav"), exist_ok=True)
    shutil.copy(os.path.join(REPO, "wav", "beep1.wav"), os.path.join(work, "wav"))
    drawing.write_profile(os.path.join(work, "system.ini"), {"menu": {"HAYASA": speed_row}})
    for name in os.listdir(work):
        if session.as_root:
            os.chown(os.path.join(work, name), 65534, 65534)
    log = os.path.join(work, "canvas.log")
    canvas = session.start([session.reachable(canvas_binary()), log, "paint"])
    poll("the target's full-output size", lambda: os.path.exists(log)
         and "SIZE 1280 720" in open(log).read(), timeout=20)
    sorami = session.start([session.reachable(default_binary()), session.reachable(SAMPLE)],
                           cwd=work,
                           log=os.path.join(work, "sorami.out"))
    poll("Sorami's window", lambda: main_window_shown(session), timeout=30)
    time.sleep(0.5)  # its first paint
    started = session.run([session.reachable(default_binary()), "--trigger", "drawout"])
    check(started.returncode == 0, f"sorami --trigger drawout reaches the running one "
          f"({started.stderr.strip()})")
    poll("the replay to hide the window", lambda: not main_window_shown(session), timeout=10)
    poll("the replay to end", lambda: main_window_shown(session), timeout=120, interval=0.1)
    canvas.send_signal(signal.SIGTERM)
    canvas.wait(timeout=10)
    fraction, stray = inked_fraction(expected, ink(read_ppm(log + ".ppm")))
    print(f"     {wait_ms} ms per step: {100 * fraction:.2f} % of {len(expected)} line pixels "
          f"inked, {stray} stray pixels", flush=True)
    check(fraction >= 0.995, f"{wait_ms} ms per step inks at least 99.5 % of the drawing in a "
          "native Wayland program")
    output = open(os.path.join(work, "sorami.out")).read()
    if fraction < 0.995:
        print(output[-1500:])
        print("".join(l for l in open(log) if not l.startswith("M "))[-1500:])
    sorami.terminate()
    sorami.wait(timeout=10)
    return output


def start_sorami(session, work):
    os.makedirs(os.path.join(work, "wav"), exist_ok=True)
    shutil.copy(os.path.join(REPO, "wav", "beep1.wav"), os.path.join(work, "wav"))
    if session.as_root:
        for name in ["", "wav", os.path.join("wav", "beep1.wav")]:
            os.chown(os.path.join(work, name), 65534, 65534)
    sorami = session.start([session.reachable(default_binary()), session.reachable(SAMPLE)],
                           cwd=work, log=os.path.join(work, "sorami.out"))
    poll("Sorami's window", lambda: main_window_shown(session), timeout=30)
    time.sleep(0.5)
    return sorami


def tap(session, key):
    """A key held 300 ms on a virtual keyboard, longer than the monitor's poll."""
    session.run(["wtype", "-P", key, "-s", "300", "-p", key])


def key_reaches(session, log, key):
    """Whether the key typed now reaches the focused target (no binding takes it)."""
    before = open(log).read().count("\nK ")
    tap(session, key)
    time.sleep(0.3)
    return open(log).read().count("\nK ") > before


def keys_through_bindings(session, expected):
    """Pause starts a replay through sway's bindings, which take no other key; what a killed
    instance left bound is removed by the next, and nothing stays bound after exit."""
    work = session.folder("keys")
    log = os.path.join(work, "canvas.log")
    canvas = session.start([session.reachable(canvas_binary()), log, "paint"])
    poll("the target's full-output size", lambda: os.path.exists(log)
         and "SIZE 1280 720" in open(log).read(), timeout=20)
    record = os.path.join(session.runtime, "sorami-sway-bindings")
    chords = ["Pause", "Shift+Pause", "Ctrl+Pause"]
    sorami = start_sorami(session, work)
    check(open(record).read().split() == chords,
          "the trigger chords are bound on sway and written down")
    session.ipc(0, b'[app_id="paint"] focus')
    check(key_reaches(session, log, "Escape"), "Esc reaches the focused target")
    tap(session, "Pause")
    poll("the replay to hide the window", lambda: not main_window_shown(session), timeout=10)
    poll("the replay to end", lambda: main_window_shown(session), timeout=60, interval=0.1)
    sorami.send_signal(signal.SIGKILL)  # a crash: the bindings stay
    sorami.wait(timeout=10)
    check(open(record).read().split() == chords, "a crash leaves the record of its bindings")
    sorami = start_sorami(session, work)
    check(open(record).read().split() == chords,
          "the next instance removed the stale bindings before binding its own")
    sorami.terminate()
    sorami.wait(timeout=10)
    check(not os.path.exists(record), "the record goes at exit")
    session.ipc(0, b'[app_id="paint"] focus')
    check(key_reaches(session, log, "Pause"), "after exit Pause reaches the target again")
    canvas.terminate()
    canvas.wait(timeout=10)
    fraction, _ = inked_fraction(expected, ink(read_ppm(log + ".ppm")))
    print(f"     Pause through sway's binding: {100 * fraction:.2f} % inked", flush=True)
    check(fraction >= 0.995, "the draw-out key pressed in the target replays the drawing")


def main():
    if not shutil.which("sway"):
        print("FAIL sway is not installed (scripts/setup.sh installs it)")
        sys.exit(1)
    with SwaySession() as session:
        export = os.path.join(session.folder("export"), "sample.png")
        subprocess.run([default_binary(), "--export", SAMPLE, export], check=True,
                       capture_output=True)
        ppm = subprocess.run(["convert", export, "ppm:-"], check=True, capture_output=True)
        expected = ink(Image.from_ppm(ppm.stdout))

        missing = session.run([session.reachable(default_binary()), "--trigger", "drawout"])
        check(missing.returncode == 1 and "no Sorami is running" in missing.stderr,
              "--trigger with no instance running says so and fails")

        output = replay(session, 2, 16, expected)
        check("Sorami: Wayland" in output and "a covered target is not checked" in output,
              "the start-up line names what the compositor cannot give")
        replay(session, 0, 5, expected)
        keys_through_bindings(session, expected)
    finish()


if __name__ == "__main__":
    main()
