"""Headless KWin and mutter sessions, each on a session bus of its own, and the programs started
on them, as SwaySession does for sway (whose file handling and user switching they share): as
root, everything runs as the unprivileged user nobody in a runtime folder of its own."""

import os
import shutil
import signal
import subprocess
import time

from swaysession import SwaySession
from xsession import poll


class DesktopSession(SwaySession):
    """A session folder; start_compositor runs a compositor under dbus-run-session."""

    def __init__(self):  # pylint: disable=super-init-not-called
        self._make_folders("desktop")

    def start_compositor(self, command, display, env=None):
        """command runs in sh; the bus's address is read back."""
        bus_file = os.path.join(self.runtime, "bus")
        script = f'echo "$DBUS_SESSION_BUS_ADDRESS" > {bus_file}; {command}'
        # A group of its own: mutter outlives the end of its bus, so close ends them all.
        self.compositor = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c", script], cwd=self.root,
            env=dict(self.env, **(env or {})), start_new_session=True,
            stdout=open(os.path.join(self.root, "compositor.log"), "wb"),
            stderr=subprocess.STDOUT, preexec_fn=self._demote)
        poll("the compositor's Wayland socket",
             lambda: os.path.exists(os.path.join(self.runtime, display)), timeout=30)
        self.env["WAYLAND_DISPLAY"] = display
        self.env["DBUS_SESSION_BUS_ADDRESS"] = open(bus_file).read().strip()

    def close(self):
        super().close()  # the programs on the compositor first
        for ending in (signal.SIGTERM, signal.SIGKILL):  # the second: what outlived the first
            try:
                os.killpg(self.compositor.pid, ending)
                self.compositor.wait(timeout=10)
                time.sleep(0.5)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
        shutil.rmtree(self.root, ignore_errors=True)  # what the compositor wrote till its end

    def private_folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, mode=0o755)
        return path


class KwinSession(DesktopSession):
    """KWin's virtual backend, one 1280x720 output, painted by QPainter. KWin grants its fake
    input only to a program that a desktop file names by its path, so a desktop file naming
    the program lies in the session's XDG_DATA_DIRS. A copy of the binary runs, without the
    file capability that a container may refuse at exec; it keeps its name, which KWin's QPA
    plugin checks."""

    def __init__(self, program):
        super().__init__()
        self.program = self.reachable(program)
        share = self.private_folder("share")
        applications = self.private_folder(os.path.join("share", "applications"))
        entry = os.path.join(applications, "sorami-e2e.desktop")
        with open(entry, "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Sorami\nNoDisplay=true\n"
                    f"Exec={self.program}\n"
                    "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n")
        os.chmod(entry, 0o644)
        binary = os.path.join(self.private_folder("kwin"), "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), binary)
        os.chmod(binary, 0o755)
        self.start_compositor(f"exec {binary} --virtual --width 1280 --height 720 "
                              "--socket wayland-kde --no-lockscreen", "wayland-kde",
                              env={"KWIN_COMPOSE": "Q", "XDG_DATA_DIRS": f"{share}:/usr/share"})


class MutterSession(DesktopSession):
    """Mutter headless with one 1280x720 virtual monitor and PipeWire, which its screen-cast
    streams need (absolute pointer motion goes through one). The program is asked to use
    mutter's own remote desktop, since the portal's consent dialog cannot be answered here."""

    def __init__(self):
        super().__init__()
        self.start_compositor("pipewire > $XDG_RUNTIME_DIR/pipewire.log 2>&1 & "
                              "until [ -e $XDG_RUNTIME_DIR/pipewire-0 ]; do sleep 0.1; done; "
                              "exec mutter --headless --wayland --no-x11 --virtual-monitor "
                              "1280x720 --wayland-display wayland-gnome", "wayland-gnome")
        self.env["SORAMI_REMOTE_DESKTOP"] = "mutter"
