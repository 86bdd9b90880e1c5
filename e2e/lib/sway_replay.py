"""What the Wayland end-to-end tests share: the repository's own Wayland target (which logs the
events it receives and writes its picture when told to end), Sorami started on the headless
sway, keys typed on a virtual keyboard, and the measure of how much of the drawing the target
shows."""

import os
import shutil
import signal
import subprocess
import time

from drawing import write_profile
from image import Image
from programs import REPO, default_binary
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


class Canvas:
    """The Wayland target tiling the whole output, logging to LOG and LOG.ppm at its end."""

    def __init__(self, session, work, app_id="paint"):
        self.session = session
        self.app_id = app_id
        self.log = os.path.join(work, f"{app_id}.log")
        self.process = session.start([session.reachable(canvas_binary()), self.log, app_id])
        poll("the target's full-output size", lambda: os.path.exists(self.log)
             and "SIZE 1280 720" in open(self.log).read(), timeout=20)

    def lines(self, kind):
        """The log's lines of one kind ("M", "B", "K") as lists of numbers."""
        with open(self.log) as f:
            return [list(map(int, l.split()[1:])) for l in f if l.startswith(kind + " ")]

    def focus(self):
        self.session.ipc(0, f'[app_id="{self.app_id}"] focus'.encode())

    def picture(self):
        """Ends the target; the ink of its picture."""
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=10)
        return ink(read_ppm(self.log + ".ppm"))


def start_sorami(session, work, profile=None):
    """Sorami on the sample, in Japanese, in WORK with the beep beside it and system.ini's
    PROFILE, and the user's pointer where the drawing fits on the screen (the replay starts
    where it is)."""
    os.makedirs(os.path.join(work, "wav"), exist_ok=True)
    shutil.copy(os.path.join(REPO, "wav", "beep1.wav"), os.path.join(work, "wav"))
    # In Japanese, the program's own words, whatever the session's locale.
    write_profile(os.path.join(work, "system.ini"), {"language": {"GENGO": 1}, **(profile or {})})
    if session.as_root:
        for folder, _, names in os.walk(work):
            for name in [folder] + [os.path.join(folder, n) for n in names]:
                os.chown(name, 65534, 65534)
    sorami = session.start([session.reachable(default_binary()), session.reachable(SAMPLE)],
                           cwd=work, log=os.path.join(work, "sorami.out"))
    poll("Sorami's window", lambda: main_window_shown(session), timeout=30)
    time.sleep(0.5)  # its first paint
    nudge(session, [(500, 300)])
    return sorami


def trigger(session, word):
    return session.run([session.reachable(default_binary()), "--trigger", word])


def wait_for_replay(session, timeout=120):
    """Until a replay has hidden the main window and shown it again at its end."""
    poll("the replay to hide the window", lambda: not main_window_shown(session), timeout=10)
    poll("the replay to end", lambda: main_window_shown(session), timeout=timeout, interval=0.1)


def tap(session, key):
    """A key held 300 ms on a virtual keyboard, longer than the monitor's poll."""
    session.run(["wtype", "-P", key, "-s", "300", "-p", key])


def key_reaches(session, canvas, key):
    """Whether the key typed now reaches the focused target (no binding takes it)."""
    before = len(canvas.lines("K"))
    tap(session, key)
    time.sleep(0.3)
    return len(canvas.lines("K")) > before


def title_of(session, app_id):
    """The title of the window with the app id, or None."""
    def walk(node):
        if node.get("app_id") == app_id:
            return node.get("name")
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            found = walk(child)
            if found is not None:
                return found
        return None
    return walk(session.ipc(4))


def presses(canvas):
    """How many left-button presses the target received."""
    return sum(1 for b in canvas.lines("B") if b[3] == 1)


def nudge_binary():
    return os.environ.get("WAYLAND_NUDGE_BIN", os.path.join(
        REPO, "build", "release", "e2e", "wayland_nudge", "wayland_nudge"))


def nudge(session, points, click=False):
    """The user's mouse: a device of its own moves the seat's pointer through the points (one
    every 20 ms) and with click presses and releases the left button at the last."""
    argv = [session.reachable(nudge_binary()), "1280", "720"]
    for x, y in points:
        argv += [str(x), str(y)]
    return session.run(argv + (["click"] if click else []))


def ink_corner(pixels):
    return min(x for x, _ in pixels), min(y for _, y in pixels)


def sample_ink(session):
    """The sample's line pixels as the program itself exports the drawing."""
    export = os.path.join(session.folder("export"), "sample.png")
    subprocess.run([default_binary(), "--export", SAMPLE, export], check=True,
                   capture_output=True)
    ppm = subprocess.run(["convert", export, "ppm:-"], check=True, capture_output=True)
    return ink(Image.from_ppm(ppm.stdout))
