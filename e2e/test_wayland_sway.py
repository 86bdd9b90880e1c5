#!/usr/bin/env python3
"""Sorami native on a headless sway: the backend chosen from WAYLAND_DISPLAY, the start-up line
naming what this compositor cannot give, and the sample replayed at 16 ms and 5 ms per step
through the virtual pointer into the repository's own Wayland target, started by
`sorami --trigger drawout`; the target's picture is compared with the drawing's own export.
Then the keys through sway's bindings, typed on a virtual keyboard (wtype): Pause starts a
replay, Esc cancels it and Up and Down change its pace, bound only while it runs."""

import os
import shutil
import signal
import statistics
import sys
import time

from harness import check, finish
from image import Image
from sway_replay import (Canvas, inked_fraction, key_reaches, main_window_shown, nudge,
                         sample_ink, start_sorami, tap, trigger, wait_for_replay)
from swaysession import SwaySession
from xsession import poll

CHORDS = ["Pause", "Shift+Pause", "Ctrl+Pause"]
REPLAY_KEYS = ["Escape", "Up", "Down"]


def replay(session, speed_row, wait_ms, expected):
    work = session.folder(f"replay-{wait_ms}ms")
    canvas = Canvas(session, work)
    sorami = start_sorami(session, work, {"menu": {"HAYASA": speed_row}})
    started = trigger(session, "drawout")
    check(started.returncode == 0, f"sorami --trigger drawout reaches the running one "
          f"({started.stderr.strip()})")
    wait_for_replay(session)
    fraction, stray = inked_fraction(expected, canvas.picture())
    print(f"     {wait_ms} ms per step: {100 * fraction:.2f} % of {len(expected)} line pixels "
          f"inked, {stray} stray pixels", flush=True)
    check(fraction >= 0.995, f"{wait_ms} ms per step inks at least 99.5 % of the drawing in a "
          "native Wayland program")
    output = open(os.path.join(work, "sorami.out")).read()
    if fraction < 0.995:
        print(output[-1500:])
        print("".join(l for l in open(canvas.log) if not l.startswith("M "))[-1500:])
    sorami.terminate()
    sorami.wait(timeout=10)
    return output


def recorded(session):
    path = os.path.join(session.runtime, "sorami-sway-bindings")
    return open(path).read().split() if os.path.exists(path) else None


def step_ms(moves, start_us, end_us):
    """The median time between the target's pointer motions in the span."""
    times = [m[0] for m in moves if start_us <= m[0] < end_us]
    return statistics.median(b - a for a, b in zip(times, times[1:])) / 1000


def keys_through_bindings(session, expected):
    """Pause starts a replay through sway's bindings, which take no other key; Esc, Up and Down
    are bound only while a replay runs; what a killed instance left bound is removed by the
    next, and nothing stays bound after exit."""
    work = session.folder("keys")
    canvas = Canvas(session, work)
    sorami = start_sorami(session, work)
    check(recorded(session) == CHORDS, "the trigger chords are bound on sway and written down")
    canvas.focus()
    check(key_reaches(session, canvas, "Escape"), "Esc reaches the focused target")
    tap(session, "Pause")
    wait_for_replay(session, timeout=60)
    poll("the replay's keys to be given back", lambda: recorded(session) == CHORDS, timeout=5)
    sorami.send_signal(signal.SIGKILL)  # a crash: the bindings stay
    sorami.wait(timeout=10)
    check(recorded(session) == CHORDS, "a crash leaves the record of its bindings")
    sorami = start_sorami(session, work)
    check(recorded(session) == CHORDS,
          "the next instance removed the stale bindings before binding its own")
    sorami.terminate()
    sorami.wait(timeout=10)
    check(recorded(session) is None, "the record goes at exit")
    canvas.focus()
    check(key_reaches(session, canvas, "Pause"), "after exit Pause reaches the target again")
    fraction, _ = inked_fraction(expected, canvas.picture())
    print(f"     Pause through sway's binding: {100 * fraction:.2f} % inked", flush=True)
    check(fraction >= 0.995, "the draw-out key pressed in the target replays the drawing")


def replay_keys(session, expected):
    """During a replay at 33 ms Down three times slows it to 63 ms a step and Up three times
    brings it back; Esc cancels it part-way and the resume finishes the drawing; none of the
    three reaches the target meanwhile. A crash during a replay leaves Esc bound, which the next
    instance removes."""
    work = session.folder("replay-keys")
    canvas = Canvas(session, work)
    sorami = start_sorami(session, work, {"menu": {"HAYASA": 3}})
    canvas.focus()
    keys_before = len(canvas.lines("K"))
    check(trigger(session, "drawout").returncode == 0, "the replay starts")
    poll("the replay to hide the window", lambda: not main_window_shown(session), timeout=10)
    poll("Esc, Up and Down to be bound", lambda: recorded(session) == CHORDS + REPLAY_KEYS,
         timeout=5)
    time.sleep(0.8)
    slow_at = time.monotonic_ns() // 1000
    session.run(["wtype", "-k", "Down", "-k", "Down", "-k", "Down"])
    time.sleep(0.8)
    fast_at = time.monotonic_ns() // 1000
    session.run(["wtype", "-k", "Up", "-k", "Up", "-k", "Up"])
    time.sleep(0.8)
    end_at = time.monotonic_ns() // 1000
    presses_before_escape = len([b for b in canvas.lines("B") if b[3] == 1])
    tap(session, "Escape")
    poll("Esc to end the replay", lambda: main_window_shown(session), timeout=5)
    moves = canvas.lines("M")
    paces = [step_ms(moves, slow_at - 600_000, slow_at), step_ms(moves, slow_at + 200_000, fast_at),
             step_ms(moves, fast_at + 200_000, end_at)]
    print(f"     median step: {paces[0]:.1f} ms, after Down x3 {paces[1]:.1f} ms, after Up x3 "
          f"{paces[2]:.1f} ms", flush=True)
    check(paces[1] > 1.5 * paces[0] and paces[2] < paces[1] / 1.5,
          "Down slows the replay and Up speeds it up again, through sway's bindings")
    presses = len([b for b in canvas.lines("B") if b[3] == 1])
    check(presses <= presses_before_escape + 2, f"Esc stopped the replay ({presses} presses)")
    check(len(canvas.lines("K")) == keys_before, "the replay's keys never reached the target")
    poll("the replay's keys to be given back", lambda: recorded(session) == CHORDS, timeout=5)
    canvas.focus()  # the main window, shown again, took it
    check(key_reaches(session, canvas, "Escape"), "after the replay Esc reaches the target again")
    time.sleep(4)  # the guard between two replays
    check(trigger(session, "resume").returncode == 0, "the resume starts")
    wait_for_replay(session)
    fraction, _ = inked_fraction(expected, canvas.picture())
    print(f"     cancelled and resumed: {100 * fraction:.2f} % inked", flush=True)
    check(fraction >= 0.995, "the resume after Esc finishes the drawing")

    canvas = Canvas(session, work, "paint2")
    canvas.focus()
    time.sleep(4)
    trigger(session, "drawout")
    poll("Esc, Up and Down to be bound", lambda: recorded(session) == CHORDS + REPLAY_KEYS,
         timeout=10)
    sorami.send_signal(signal.SIGKILL)
    sorami.wait(timeout=10)
    sorami = start_sorami(session, work)
    check(recorded(session) == CHORDS, "the next instance unbound the replay keys a crash left")
    canvas.focus()
    check(key_reaches(session, canvas, "Escape"), "so Esc reaches the target again")
    canvas.picture()
    sorami.terminate()
    sorami.wait(timeout=10)
    check(session.sway.poll() is None, "sway is still running")


PANEL = (251, 251, 240)  # the overlay panel's paper


def panel_passes_clicks(session):
    """A click on the paused panel reaches the target under it."""
    work = session.folder("panel")
    canvas = Canvas(session, work)
    sorami = start_sorami(session, work, {"menu": {"HAYASA": 3}})
    canvas.focus()
    trigger(session, "drawout")
    poll("the replay to hide the window", lambda: not main_window_shown(session), timeout=10)
    time.sleep(0.5)
    tap(session, "Escape")
    poll("the paused panel", lambda: main_window_shown(session), timeout=5)
    time.sleep(0.5)
    shot = session.run(["grim", "-t", "ppm", "-"], text=False).stdout
    image = Image.from_ppm(shot)
    paper = [(x, y) for y in range(0, image.height, 2) for x in range(0, image.width, 2)
             if image.pixel(x, y) == PANEL]
    check(len(paper) > 1000, f"the paused panel shows ({len(paper)} pixels of its paper)")
    if not paper:
        return
    x = (min(p[0] for p in paper) + max(p[0] for p in paper)) // 2
    y = (min(p[1] for p in paper) + max(p[1] for p in paper)) // 2
    before = len(canvas.lines("B"))
    nudge(session, [(x, y)], click=True)
    time.sleep(0.3)
    buttons = canvas.lines("B")[before:]
    # Where the target last saw the pointer before the press: a motion, or its entry.
    seen = sorted([(m[0], m[2:]) for m in canvas.lines("M")] +
                  [(e[0], e[1:]) for e in canvas.lines("ENTER")])
    at = [p for t, p in seen if t < buttons[0][0]][-1] if buttons else None
    check([b[3] for b in buttons] == [1, 0] and at == [x, y],
          f"a click on the panel at {x},{y} reaches the target there ({at}, {buttons})")
    canvas.picture()
    sorami.terminate()
    sorami.wait(timeout=10)


def main():
    if not shutil.which("sway"):
        print("FAIL sway is not installed (scripts/setup.sh installs it)")
        sys.exit(1)
    with SwaySession() as session:
        expected = sample_ink(session)

        missing = trigger(session, "drawout")
        check(missing.returncode == 1 and "no Sorami is running" in missing.stderr,
              "--trigger with no instance running says so and fails")

        output = replay(session, 2, 16, expected)
        check("Sorami: Wayland on sway" in output and "seen between strokes only"
              in output,
              "the start-up line names what the compositor cannot give")
        replay(session, 0, 5, expected)
        keys_through_bindings(session, expected)
        replay_keys(session, expected)
        panel_passes_clicks(session)
    finish()


if __name__ == "__main__":
    main()
