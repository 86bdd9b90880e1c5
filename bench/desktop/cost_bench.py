#!/usr/bin/env python3
"""What the real program costs under Xvfb (not run by the test command): its CPU share and its
threads' wake-ups per second (context switches summed over every thread, from /proc), and the X
server's wake-ups, over 10 s idle and over 10 s of a replay into an xev window at 33 and at 5 ms
per step.
Usage: SORAMI_BIN=build/release/src/sorami bench/desktop/cost_bench.py"""

import glob
import math
import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e", "lib"))
import drawing  # noqa: E402
from programs import Sorami  # noqa: E402
from xsession import XSession  # noqa: E402

PAUSE_VK = 0x13
WINDOW_S = 10.0
SPEED_ROWS = {33: 3, 5: 0}


def cpu_s(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wake_ups(pid):
    """Every thread's voluntary and involuntary context switches so far."""
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                total += sum(int(line.split()[1]) for line in f
                             if line.split(":")[0].endswith("ctxt_switches"))
        except OSError:
            pass  # a thread that ended meanwhile
    return total


def measure(pids):
    before = [(cpu_s(p), wake_ups(p)) for p in pids]
    time.sleep(WINDOW_S)
    after = [(cpu_s(p), wake_ups(p)) for p in pids]
    return [(100 * (a[0] - b[0]) / WINDOW_S, (a[1] - b[1]) / WINDOW_S)
            for a, b in zip(after, before)]


def spiral(points=1500):
    """A long single stroke in a small square: many steps, few pen changes."""
    layer = [(0, 200, 200)]
    for i in range(points):
        r = 20 + 160 * i / points
        a = i * 0.35
        layer.append((1, 200 + math.floor(r * math.cos(a)), 200 + math.floor(r * math.sin(a))))
    layer.append((0, layer[-1][1], layer[-1][2]))
    return layer


def report(what, figures):
    (cpu, wakes), (_, server_wakes) = figures
    print(f"{what}: {cpu:.2f} % of a core, {wakes:.1f} wake-ups/s; "
          f"X server {server_wakes:.1f} wake-ups/s", flush=True)


def main():
    with XSession() as x:
        wd = os.path.join(x.home, "cost")
        os.makedirs(wd)
        path = os.path.join(wd, "spiral.srm")
        drawing.write_srm(path, [spiral()])
        x.start(["xev", "-geometry", "700x500+0+0", "-event", "mouse"],
                log=os.path.join(wd, "xev.log"))
        window = x.wait_window(name="^Event Tester$")
        for wait_ms, row in SPEED_ROWS.items():
            sorami = Sorami(x, wd, args=[path], system={"menu": {"HAYASA": row}},
                            keys={drawing.DRAW_OUT: drawing.key_binding(PAUSE_VK)},
                            position=(960, 100))
            pids = [sorami.process.pid, x.server.pid]
            if wait_ms == 33:
                time.sleep(2.0)
                report("idle", measure(pids))
            x.activate(window)
            x.move(150, 150)
            x.key("Pause", hold_s=0.25)
            sorami.wait_replay_start()
            time.sleep(0.5)
            report(f"replaying at {wait_ms} ms per step", measure(pids))
            sorami.stop()


if __name__ == "__main__":
    main()
