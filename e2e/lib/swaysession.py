"""A private headless sway (wlroots' headless backend, pixman renderer, one 1280x720 output) and
the programs started on it. sway refuses to run as root, so as root everything on it runs as the
unprivileged user nobody, in a runtime folder of its own."""

import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time

from xsession import poll

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONFIG = os.path.join(HERE, "wayland", "sway.conf")
NOBODY = 65534


class SwaySession:
    def __init__(self):
        self._make_folders("sway")
        sway_env = dict(self.env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                        WLR_RENDERER="pixman", WLR_HEADLESS_OUTPUTS="1")
        self.sway = self.start(["sway", "-c", self.reachable(CONFIG)], log=os.path.join(self.root, "sway.log"),
                               env=sway_env)
        display = poll("sway's Wayland socket", lambda: next(
            (n for n in sorted(os.listdir(self.runtime)) if n.startswith("wayland-")
             and not n.endswith(".lock")), None), timeout=30)
        self.env["WAYLAND_DISPLAY"] = display
        sock = poll("sway's IPC socket", lambda: next(
            (n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")), None), timeout=30)
        self.env["SWAYSOCK"] = os.path.join(self.runtime, sock)

    def _make_folders(self, kind):
        """The session's folder, its private runtime folder and the programs' environment."""
        self.root = tempfile.mkdtemp(prefix=f"sorami-e2e-{kind}-")
        os.chmod(self.root, 0o755)
        self.runtime = os.path.join(self.root, "run")
        os.mkdir(self.runtime, 0o700)
        self.as_root = os.geteuid() == 0
        if self.as_root:
            os.chown(self.runtime, NOBODY, NOBODY)
        self.env = {"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": self.runtime,
                    "HOME": self.runtime, "LANG": "C.UTF-8"}
        self.processes = []

    def reachable(self, path):
        """The file where the session's user can read and run it: as root, a copy in the
        session's folder, since the user nobody may not pass through the folders above it."""
        if not self.as_root:
            return path
        copy = os.path.join(self.root, "files", os.path.basename(path))
        if not os.path.exists(copy):
            os.makedirs(os.path.dirname(copy), mode=0o755, exist_ok=True)
            shutil.copy2(path, copy)
            os.chmod(copy, 0o755)
        return copy

    def folder(self, name):
        """A working folder the programs on the session may write."""
        path = tempfile.mkdtemp(prefix=f"{name}-", dir=self.root)
        if self.as_root:
            os.chown(path, NOBODY, NOBODY)
        return path

    def _demote(self):
        if self.as_root:
            os.setgroups([])
            os.setgid(NOBODY)
            os.setuid(NOBODY)

    def start(self, argv, cwd=None, log=None, env=None):
        out = open(log, "wb") if log else subprocess.DEVNULL
        process = subprocess.Popen(argv, cwd=cwd or self.root, env=env or self.env, stdout=out,
                                   stderr=subprocess.STDOUT, preexec_fn=self._demote)
        self.processes.append(process)
        return process

    def run(self, argv, cwd=None, timeout=60, text=True):
        return subprocess.run(argv, cwd=cwd or self.root, env=self.env, capture_output=True,
                              text=text, timeout=timeout, preexec_fn=self._demote)

    def ipc(self, kind, payload=b""):
        """One sway IPC message and its answer (i3's framing)."""
        with socket.socket(socket.AF_UNIX) as s:
            s.connect(self.env["SWAYSOCK"])
            s.sendall(b"i3-ipc" + struct.pack("=II", len(payload), kind) + payload)
            header = b""
            while len(header) < 14:
                header += s.recv(14 - len(header))
            length, _ = struct.unpack("=II", header[6:])
            body = b""
            while len(body) < length:
                body += s.recv(length - len(body))
            return json.loads(body)

    def windows(self):
        """(app_id, rect) of every mapped window."""
        found = []

        def walk(node):
            if node.get("app_id") is not None:
                found.append((node["app_id"], node["rect"]))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.ipc(4))  # GET_TREE
        return found

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
