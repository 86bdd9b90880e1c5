#!/usr/bin/env python3
"""Sorami on a headless sway replaying into a browser: Chromium on its Wayland platform
(--ozone-platform=wayland) showing the repository's own canvas page (e2e/browser/canvas.html,
a file:// URL), which draws what its pointer events say and logs its own pixels on the console
once the strokes stop. The sample replayed at 16 ms and 5 ms per step must ink at least 99.5 %
of the drawing there."""

import os
import shutil
import sys
import time

from harness import check, finish
from programs import REPO
from sway_replay import inked_fraction, sample_ink, start_sorami, trigger, wait_for_replay
from swaysession import SwaySession
from xsession import poll

PAGE = os.path.join(REPO, "e2e", "browser", "canvas.html")


def browser():
    return next((b for b in ("chromium", "chromium-browser") if shutil.which(b)), None)


def console(log):
    """The page's console lines, as Chromium writes them to its log: '... "TEXT", source: ...'."""
    lines = []
    with open(log, errors="replace") as f:
        for line in f:
            if ":CONSOLE" in line and '"' in line:
                lines.append(line[line.index('"') + 1:line.rindex('", source:')])
    return lines


def last_dump(lines):
    """The ink of the page's last complete dump of its canvas; None before one."""
    if "DUMP END" not in lines:
        return None
    end = len(lines) - 1 - lines[::-1].index("DUMP END")
    begin = max(i for i in range(end) if lines[i].startswith("DUMP BEGIN"))
    pixels = set()
    for line in lines[begin + 1:end]:
        _, y, *runs = line.split()
        for run in runs:
            x0, x1 = map(int, run.split("-"))
            pixels.update((x, int(y)) for x in range(x0, x1 + 1))
    return pixels


def replay_into_browser(session, speed_row, wait_ms, expected):
    work = session.folder(f"chromium-{wait_ms}ms")
    log = os.path.join(work, "chromium.log")
    page = session.reachable(PAGE)
    started = time.monotonic()
    chromium = session.start([browser(), "--ozone-platform=wayland", "--no-sandbox",
                              "--no-first-run", "--disable-gpu", "--enable-logging=stderr",
                              "--v=0", f"--user-data-dir={session.folder('profile')}",
                              f"--app=file://{page}"], log=log)
    # The page under the browser's own title bar, the output's width.
    poll("the page tiled on the output", lambda: any(l.startswith("READY 1280 ")
                                                      for l in console(log)), timeout=60)
    print(f"     Chromium's page ready after {time.monotonic() - started:.1f} s", flush=True)
    sorami = start_sorami(session, work, {"menu": {"HAYASA": speed_row}})
    check(trigger(session, "drawout").returncode == 0, f"the replay at {wait_ms} ms starts")
    wait_for_replay(session)
    drawn = poll("the page's read-back", lambda: last_dump(console(log)), timeout=10)
    fraction, stray = inked_fraction(expected, drawn)
    print(f"     {wait_ms} ms per step: {100 * fraction:.2f} % of {len(expected)} line pixels "
          f"inked in Chromium, {stray} stray pixels", flush=True)
    check(fraction >= 0.995, f"{wait_ms} ms per step inks at least 99.5 % of the drawing in "
          "Chromium on Wayland")
    sorami.terminate()
    sorami.wait(timeout=10)
    chromium.terminate()
    chromium.wait(timeout=20)


def main():
    if not shutil.which("sway") or not browser():
        print("FAIL sway and chromium must be installed (scripts/setup.sh installs them)")
        sys.exit(1)
    with SwaySession() as session:
        expected = sample_ink(session)
        # The app window asks for a size of its own, which sway would float; tiled, the page
        # takes the whole output under Sorami's floating window.
        session.ipc(0, b'for_window [app_id="^chrom"] floating disable')
        replay_into_browser(session, 2, 16, expected)
        replay_into_browser(session, 0, 5, expected)
    finish()


if __name__ == "__main__":
    main()
