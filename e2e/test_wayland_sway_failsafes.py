#!/usr/bin/env python3
"""The fail-safes on a headless sway: a window that comes over the target during a replay
pauses it before its next press (the window under the pointer read from sway's tree), and the
resume finishes the drawing once it has gone."""

import os
import shutil
import subprocess
import sys
import time

from harness import check, finish
from image import Image
from programs import default_binary
from sway_replay import (SAMPLE, Canvas, canvas_binary, inked_fraction, ink, main_window_shown,
                         presses, start_sorami, title_of, trigger, wait_for_replay)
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
        covered_target(session, expected)
    finish()


if __name__ == "__main__":
    main()
