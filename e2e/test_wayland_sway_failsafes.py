#!/usr/bin/env python3
"""The fail-safes on a headless sway: the replay starts where the user's pointer is (read by a
probe), a mouse the user moves during a replay pauses it (seen by the fence between strokes),
and a window that comes over the target pauses it before its next press (the window under the
pointer read from sway's tree); each resume finishes the drawing."""

import os
import shutil
import sys
import time

from harness import check, finish
from sway_replay import (Canvas, canvas_binary, ink_corner, inked_fraction, main_window_shown,
                         nudge, presses, sample_ink, start_sorami, title_of, trigger,
                         wait_for_replay)
from swaysession import SwaySession
from xsession import poll


def covered_target(session, expected):
    work = session.folder("covered")
    canvas = Canvas(session, work)
    sorami = start_sorami(session, work, {"menu": {"HAYASA": 3}})
    canvas.focus()
    session.ipc(0, b'for_window [app_id="cover"] floating enable, resize set 1280 720, '
                b'move position 0 0')
    check(trigger(session, "drawout").returncode == 0, "the replay starts")
    poll("the replay to hide the window", lambda: not main_window_shown(session), timeout=10)
    time.sleep(1.0)
    cover_log = os.path.join(work, "cover.log")
    cover = session.start([session.reachable(canvas_binary()), cover_log, "cover"])
    poll("the replay to pause", lambda: main_window_shown(session), timeout=10, interval=0.1)
    title = title_of(session, "sorami") or ""
    check("描き先のウィンドウが変わりました" in title,
          f"a window over the target pauses the replay, as the title says ({title})")
    cover_presses = sum(1 for l in open(cover_log) if l.startswith("B ") and l.split()[4] == "1")
    check(cover_presses == 0, "no stroke was pressed into the covering window")
    check(presses(canvas) > 0, "the target had its first strokes")
    cover.terminate()
    cover.wait(timeout=10)
    canvas.focus()
    time.sleep(4)  # the guard between two replays
    check(trigger(session, "resume").returncode == 0, "the resume starts")
    wait_for_replay(session)
    fraction, _ = inked_fraction(expected, canvas.picture())
    print(f"     paused and resumed: {100 * fraction:.2f} % inked", flush=True)
    check(fraction >= 0.995, "the resume with the target uncovered finishes the drawing")
    sorami.terminate()
    sorami.wait(timeout=10)


def origin_at_pointer(session):
    """The drawing lands where the user left the pointer: moved 200 px right and 100 px down
    between two replays, it moves as much."""
    work = session.folder("origin")
    sorami = start_sorami(session, work, {"menu": {"HAYASA": 0}})
    corners = []
    for at in [(420, 300), (620, 400)]:
        canvas = Canvas(session, work)
        canvas.focus()
        nudge(session, [at])
        time.sleep(4)  # the guard between two replays
        check(trigger(session, "drawout").returncode == 0, "the replay starts")
        wait_for_replay(session)
        corners.append(ink_corner(canvas.picture()))
    shift = (corners[1][0] - corners[0][0], corners[1][1] - corners[0][1])
    check(shift == (200, 100), f"the drawing follows the user's pointer ({shift})")
    sorami.terminate()
    sorami.wait(timeout=10)


def mouse_taken(session, expected):
    """The user's mouse moved about during a replay pauses it, as the title says."""
    work = session.folder("mouse")
    canvas = Canvas(session, work)
    sorami = start_sorami(session, work, {"menu": {"HAYASA": 3}})
    canvas.focus()
    check(trigger(session, "drawout").returncode == 0, "the replay starts")
    poll("the replay to hide the window", lambda: not main_window_shown(session), timeout=10)
    time.sleep(1.0)
    nudge(session, [(60 + 7 * i, 640 - 3 * i) for i in range(60)])
    poll("the replay to pause", lambda: main_window_shown(session), timeout=10, interval=0.1)
    title = title_of(session, "sorami") or ""
    check("マウスが動かされました" in title,
          f"the user's mouse pauses the replay, as the title says ({title})")
    canvas.picture()
    sorami.terminate()
    sorami.wait(timeout=10)


def main():
    if not shutil.which("sway"):
        print("FAIL sway is not installed (scripts/setup.sh installs it)")
        sys.exit(1)
    with SwaySession() as session:
        expected = sample_ink(session)
        origin_at_pointer(session)
        mouse_taken(session, expected)
        covered_target(session, expected)
    finish()


if __name__ == "__main__":
    main()
