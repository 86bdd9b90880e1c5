#!/usr/bin/env python3
"""Sorami native on a headless KWin and a headless mutter: the injector each compositor grants
chosen at start-up (KWin's fake input for the program its desktop file names, mutter's remote
desktop through a screen-cast stream), the start-up line naming what the compositor cannot
give, and the sample replayed at 16 ms and 5 ms per step into the repository's own Wayland
target, full screen, started by `sorami --trigger drawout`."""

import os
import shutil
import signal
import subprocess
import sys
import time

from harness import check, drawing, finish
from desktopsession import KwinSession, MutterSession
from image import Image
from programs import REPO, default_binary
from sway_replay import SAMPLE, canvas_binary, ink, inked_fraction, read_ppm
from xsession import poll

QUIET_S = 3  # the target heard nothing for this long after a release: the replay is over


def replay_ended(log):
    """The target saw a release and nothing since for QUIET_S."""
    try:
        text = open(log).read()
    except FileNotFoundError:
        return False
    return " 272 0\n" in text and time.time() - os.path.getmtime(log) > QUIET_S


def replay(session, speed_row, wait_ms, expected):
    work = session.folder(f"replay-{wait_ms}ms")
    os.makedirs(os.path.join(work, "wav"), exist_ok=True)
    shutil.copy(os.path.join(REPO, "wav", "beep1.wav"), os.path.join(work, "wav"))
    drawing.write_profile(os.path.join(work, "system.ini"), {"menu": {"HAYASA": speed_row}})
    if session.as_root:
        for name in ["", "wav", os.path.join("wav", "beep1.wav"), "system.ini"]:
            os.chown(os.path.join(work, name), 65534, 65534)
    log = os.path.join(work, "canvas.log")
    canvas = session.start([session.reachable(canvas_binary()), log, "paint", "fullscreen"])
    poll("the target's full-screen size", lambda: os.path.exists(log)
         and "SIZE 1280 720" in open(log).read(), timeout=20)
    out = os.path.join(work, "sorami.out")
    sorami = session.start([session.reachable(default_binary()), session.reachable(SAMPLE)],
                           cwd=work, log=out)
    socket = os.path.join(session.runtime, "sorami.sock")
    poll("Sorami's mailbox", lambda: os.path.exists(socket), timeout=30)
    time.sleep(1.5)  # its window's first paint
    started = session.run([session.reachable(default_binary()), "--trigger", "drawout"])
    check(started.returncode == 0, f"sorami --trigger drawout reaches the running one "
          f"({started.stderr.strip()})")
    poll("the replay to end", lambda: replay_ended(log), timeout=180, interval=0.5)
    canvas.send_signal(signal.SIGTERM)
    canvas.wait(timeout=10)
    fraction, stray = inked_fraction(expected, ink(read_ppm(log + ".ppm")))
    print(f"     {wait_ms} ms per step: {100 * fraction:.2f} % of {len(expected)} line pixels "
          f"inked, {stray} stray pixels", flush=True)
    output = open(out).read()
    if fraction < 0.995:
        print(output[-1500:])
        print("".join(l for l in open(log) if not l.startswith("M "))[-1500:])
    sorami.terminate()
    sorami.wait(timeout=10)
    return fraction, output


def replays(session, name, expected):
    fraction, output = replay(session, 2, 16, expected)
    check(fraction >= 0.995, f"{name}: 16 ms per step inks at least 99.5 % of the drawing")
    check("Sorami: Wayland" in output and "a covered target is not checked" in output
          and "cannot move the pointer" not in output,
          f"{name}: the start-up line names what the compositor cannot give, and it injects")
    fraction, _ = replay(session, 0, 5, expected)
    check(fraction >= 0.995, f"{name}: 5 ms per step inks at least 99.5 % of the drawing")
    return output


def main():
    for program in ("kwin_wayland", "mutter", "pipewire"):
        if not shutil.which(program):
            print(f"FAIL {program} is not installed (scripts/setup.sh installs it)")
            sys.exit(1)
    export = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"sorami-kde-gnome-{os.getpid()}.png")
    subprocess.run([default_binary(), "--export", SAMPLE, export], check=True,
                   capture_output=True)
    ppm = subprocess.run(["convert", export, "ppm:-"], check=True, capture_output=True)
    os.unlink(export)
    expected = ink(Image.from_ppm(ppm.stdout))

    with KwinSession(default_binary()) as session:
        replays(session, "KWin", expected)
        # A copy at a path that no desktop file names is refused the fake input, and says so.
        stranger = os.path.join(session.private_folder("elsewhere"), "sorami")
        shutil.copy(session.program, stranger)
        out = os.path.join(session.folder("refused"), "sorami.out")
        refused = session.start([stranger], cwd=os.path.dirname(out), log=out)
        poll("the refused copy's start-up line", lambda: "Sorami: Wayland" in open(out).read(),
             timeout=30)
        check("KWin gives its fake input only to the installed program" in open(out).read(),
              "KWin: a copy elsewhere is refused the fake input, and the line says why")
        refused.terminate()
        refused.wait(timeout=10)
    with MutterSession() as session:
        output = replays(session, "mutter", expected)
        check("panel and outline are not shown" in output,
              "mutter: the start-up line says the overlay is missing")
    finish()


if __name__ == "__main__":
    main()
