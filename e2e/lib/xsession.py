"""A private X server with a window manager, and the user's hands on it: xdotool moves, clicks,
drags and types, and screenshots come back as RGB images."""

import ctypes
import os
import select
import shutil
import subprocess
import tempfile
import time

from image import Image


def start_xvfb(width, height, timeout=60.0):
    """Xvfb on a display number it picks itself, and that number once it accepts connections:
    the server reports it through -displayfd, so several servers starting at once never race
    for a number."""
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        write_end = None
        reported = b""
        deadline = time.monotonic() + timeout
        while not reported.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                server.kill()
                server.wait()
                raise TimeoutError("timed out waiting for Xvfb to report its display")
            chunk = os.read(read_end, 16)
            if not chunk:
                server.wait()
                raise RuntimeError("Xvfb ended at start-up")
            reported += chunk
        return server, int(reported)
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)


def poll(what, probe, timeout=30.0, interval=0.05):
    """Calls probe until it returns something true and returns that, or fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(interval)


class XSession:
    """Xvfb at 1920x1080x24 on a display number of its own, and openbox."""

    def __init__(self, width=1920, height=1080):
        self.server, self.number = start_xvfb(width, height)
        self.display = f":{self.number}"
        self.width, self.height = width, height
        self.home = tempfile.mkdtemp(prefix="sorami-x-home-")
        self.env = dict(os.environ, DISPLAY=self.display, HOME=self.home)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.setdefault("XDG_RUNTIME_DIR", self.home)
        self.children = []
        try:
            self.wm = self.start(["openbox"], log=os.path.join(self.home, "openbox.log"))
            poll("the window manager", self._wm_running, timeout=60)
        except BaseException:
            self.close()
            raise

    def _wm_running(self):
        # On a busy machine openbox now and then gives up at start-up; it is started again.
        if self.wm.poll() is not None:
            self.wm = self.start(["openbox"], log=os.path.join(self.home, "openbox.log"))
            return False
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                             capture_output=True, text=True).stdout
        return "window id" in out

    def start(self, argv, cwd=None, log=None):
        out = open(log, "wb") if log else subprocess.DEVNULL
        child = subprocess.Popen(argv, cwd=cwd, env=self.env, stdout=out,
                                 stderr=subprocess.STDOUT)
        self.children.append(child)
        return child

    def close(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
        for child in self.children:
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()
        self.server.terminate()
        self.server.wait(timeout=5)
        shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # The hands.
    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                              capture_output=True, text=True).stdout.strip()

    def move(self, x, y):
        self.xdotool("mousemove", "--sync", x, y)

    def hand_move(self, x, y):
        """The pointer moved as a mouse moves it: a device's motion (XTest), which programs that
        watch the devices see, where xdotool's move is a warp that no device made."""
        xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
        xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_int, ctypes.c_ulong]
        display = xlib.XOpenDisplay(self.display.encode())
        xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
        xlib.XSync(display, 0)
        xlib.XCloseDisplay(display)

    def pointer(self):
        fields = dict(f.split(":") for f in self.xdotool("getmouselocation").split())
        return int(fields["x"]), int(fields["y"])

    def drag(self, points, step_s=0.01):
        """Presses at the first point, moves through the rest, releases at the last."""
        self.move(*points[0])
        self.xdotool("mousedown", 1)
        for p in points[1:]:
            time.sleep(step_s)
            self.move(*p)
        time.sleep(step_s)
        self.xdotool("mouseup", 1)

    def click(self, x, y):
        self.move(x, y)
        self.xdotool("click", 1)

    def key(self, name, hold_s=0.0):
        """A key press; trigger keys are held so the 100 ms poll of the monitor sees them."""
        if hold_s <= 0:
            self.xdotool("key", name)
            return
        self.xdotool("keydown", name)
        time.sleep(hold_s)
        self.xdotool("keyup", name)

    def type(self, text):
        self.xdotool("type", "--delay", 20, text)

    def windows(self, name=None, cls=None):
        args = ["search", "--onlyvisible"]
        args += ["--name", name] if name else ["--class", cls]
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                text=True)
        return [int(w) for w in result.stdout.split()]

    def wait_window(self, name=None, cls=None, timeout=30):
        return poll(f"a window {name or cls}", lambda: self.windows(name, cls), timeout)[0]

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        fields = dict(line.split("=") for line in out.splitlines())
        return (int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"]))

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window)

    def screenshot(self, path=None):
        """The whole screen; also saved as PNG at path when one is given."""
        ppm = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                             check=True, capture_output=True).stdout
        if path:
            subprocess.run(["convert", "ppm:-", path], input=ppm, check=True)
        return Image.from_ppm(ppm)
