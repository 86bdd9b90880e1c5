"""Sorami and mtPaint started in a working directory of their own on an XSession."""

import os
import shutil
import subprocess
import time

import drawing
from image import find_blank, find_frame
from xsession import poll

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def default_binary():
    return os.environ.get("SORAMI_BIN", os.path.join(REPO, "build", "release", "src", "sorami"))


class Sorami:
    """The program with its settings files and beep in workdir; the client area is found from
    the canvas frame in a screenshot."""

    def __init__(self, session, workdir, args=(), system=None, keys=None, binary=None,
                 canvas=(800, 428), position=None):
        self.session, self.workdir, self.canvas = session, workdir, canvas
        os.makedirs(os.path.join(workdir, "wav"), exist_ok=True)
        shutil.copy(os.path.join(REPO, "wav", "beep1.wav"), os.path.join(workdir, "wav"))
        # The tests look for the window's Japanese texts, so it speaks Japanese whatever the
        # desktop's locale is.
        drawing.write_profile(os.path.join(workdir, "system.ini"),
                              {"language": {"GENGO": 1}, **(system or {})})
        if keys:
            drawing.write_profile(os.path.join(workdir, "key.ini"), keys)
        self.process = session.start([binary or default_binary(), *args], cwd=workdir,
                                     log=os.path.join(workdir, "sorami.out"))
        self.window = session.wait_window(name="^Sorami$")
        if position:
            session.xdotool("windowmove", "--sync", self.window, *position)
        self.origin = self.find_client()

    def find_client(self, timeout=30):
        w, h = self.canvas

        def probe():
            if self.process.poll() is not None:
                raise RuntimeError(f"sorami ended with {self.process.returncode}")
            return find_frame(self.session.screenshot(), w, h)

        return poll("the canvas frame", probe, timeout=timeout, interval=0.1)

    def screen(self, x, y):
        """Screen position of client position (x, y)."""
        return self.origin[0] + x, self.origin[1] + y

    def wait_replay_start(self):
        """Waits for the window to shrink for a replay."""
        poll("the replay to start", lambda: self.session.geometry(self.window)[2] <= 120, 5, 0.02)

    def wait_replay(self, timeout, started=False):
        """Waits for a replay to start (unless it has) and for the window to come back."""
        if not started:
            self.wait_replay_start()
        poll("the replay to end", lambda: self.session.geometry(self.window)[2] > 120,
             timeout, 0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class MtPaint:
    """mtPaint on a blank white PNG of w x h, its main window at (0, 0) and large enough to show
    the image at 100 %; the settings toolbar is put out of the way."""

    def __init__(self, session, workdir, w=600, h=400):
        self.session, self.w, self.h = session, w, h
        image = os.path.join(workdir, "blank.png")
        subprocess.run(["convert", "-size", f"{w}x{h}", "xc:white", f"PNG24:{image}"],
                       check=True)
        self.process = session.start(["mtpaint", image], cwd=workdir,
                                     log=os.path.join(workdir, "mtpaint.out"))
        self.window = session.wait_window(name="^mtPaint")
        session.xdotool("windowmove", "--sync", self.window, 0, 0)
        session.xdotool("windowsize", "--sync", self.window, w + 300, h + 300)
        for toolbar in session.windows(name="^Settings Toolbar$"):
            session.xdotool("windowmove", toolbar, 1600, 900)
        self.origin = poll("mtPaint's blank canvas",
                           lambda: find_blank(session.screenshot(), w, h), 15, 0.2)

    def canvas_image(self):
        shot = self.session.screenshot()
        return shot.crop(self.origin[0], self.origin[1], self.w, self.h)

    def choose_paint_tool(self):
        """F4 with mtPaint focused; it starts in rectangle selection, where a drag only selects."""
        self.session.activate(self.window)
        self.session.move(self.origin[0] + self.w // 2, self.origin[1] + self.h // 2)
        self.session.key("F4")
        time.sleep(0.2)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=5)
