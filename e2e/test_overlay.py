#!/usr/bin/env python3
"""The overlay of the real program under openbox: a drawing with a stroke in every corner of the
screen is replayed into xev's window, which covers the screen, so the panel has to stand over
part of the path. Every press and release must reach xev, none the panel; mid-replay the panel
shows in its corner. Then the preview: Esc while the outline is up cancels without a click."""

import os
import re
import subprocess
import time

from harness import Sorami, XSession, check, drawing, finish, poll, workdir

DRAW_OUT_KEY, DRAW_OUT_VK = "Pause", 0x13
ORIGIN = (58, 58)  # where a drawing file puts the origin marker: the pointer goes there
PANEL_BACKGROUND = (0xfb, 0xfb, 0xf0)
OUTLINE = (0x8c, 0xb4, 0xf0)


def corner_strokes(width, height):
    """A stroke of 11 points in each corner of the screen, within 60 px of the edges; the top
    right one starts under the panel."""
    strokes = [((width - 40, 40), (width - 240, 40)), ((40, 40), (240, 40)),
               ((40, height - 40), (240, height - 40)),
               ((width - 40, height - 40), (width - 240, height - 40))]
    layer = []
    for (x0, y0), (x1, y1) in strokes:
        for i in range(11):
            layer.append((1, x0 + (x1 - x0) * i // 10, y0 + (y1 - y0) * i // 10))
        layer.append((0, x1, y1))
    return strokes, layer


class Xev:
    """xev's window over the whole screen, logging the button events it receives."""

    def __init__(self, x, folder):
        self.log = open(os.path.join(folder, "xev.out"), "w+")
        self.process = subprocess.Popen(
            ["xev", "-geometry", f"{x.width}x{x.height}+0+0", "-event", "button"], env=x.env,
            stdout=self.log, stderr=subprocess.STDOUT)
        self.window = x.wait_window(name="^Event Tester$")
        x.xdotool("windowmove", "--sync", self.window, 0, 0)

    def buttons(self):
        self.log.flush()
        with open(self.log.name) as f:
            text = f.read()
        return [(kind, int(rx), int(ry)) for kind, rx, ry in re.findall(
            r"(ButtonPress|ButtonRelease) event,.*?root:\((-?\d+),(-?\d+)\)", text, re.S)]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=5)


def replay_under_the_panel(x):
    folder = workdir("overlay")
    strokes, layer = corner_strokes(x.width, x.height)
    drawing.write_srm(os.path.join(folder, "corners.srm"), [layer])
    # xev draws nothing, so the read-back would pause the replay as a target that shows no line.
    sorami = Sorami(x, folder, args=["corners.srm"],
                    system={"menu": {"HAYASA": 2}, "safety": {"KENSHO": 0}},
                    keys={drawing.DRAW_OUT: drawing.key_binding(DRAW_OUT_VK)}, position=(760, 300))
    xev = Xev(x, folder)
    x.move(*ORIGIN)
    x.key(DRAW_OUT_KEY, hold_s=0.25)
    sorami.wait_replay_start()
    time.sleep(0.4)
    shot = x.screenshot(os.path.join(folder, "mid-replay.png"))
    sorami.wait_replay(timeout=30, started=True)
    time.sleep(0.3)
    # Every corner is on the path, so the panel takes the first of them, the top right.
    check(shot.pixel(x.width - 14, 14) == PANEL_BACKGROUND,
          f"the panel shows in the top-right corner mid-replay ({shot.pixel(x.width - 14, 14)})")
    buttons = xev.buttons()
    presses = [b for b in buttons if b[0] == "ButtonPress"]
    releases = [b for b in buttons if b[0] == "ButtonRelease"]
    expected = [(x0, y0) for (x0, y0), _ in strokes]
    check([(px, py) for _, px, py in presses] == expected,
          f"every press reached the window below, the first under the panel ({presses})")
    check([(px, py) for _, px, py in releases] == [end for _, end in strokes],
          f"every release too ({releases})")
    after = x.screenshot()
    check(after.pixel(x.width - 14, 14) != PANEL_BACKGROUND, "the panel is gone after the replay")
    xev.stop()
    sorami.stop()
    return os.path.join(folder, "mid-replay.png")


def escape_during_the_preview(x):
    folder = workdir("preview")
    _, layer = corner_strokes(x.width, x.height)
    drawing.write_srm(os.path.join(folder, "corners.srm"), [layer])
    sorami = Sorami(x, folder, args=["corners.srm"], system={"overlay": {"SITAMI": 3000}},
                    keys={drawing.DRAW_OUT: drawing.key_binding(DRAW_OUT_VK)}, position=(760, 300))
    xev = Xev(x, folder)
    x.move(*ORIGIN)
    x.key(DRAW_OUT_KEY, hold_s=0.25)
    outline = poll("the preview's outline",
                   lambda: (s := x.screenshot()).pixel(100, 40) == OUTLINE and s, 5, 0.05)
    x.screenshot(os.path.join(folder, "preview.png"))
    # The panel's window may map a moment after the outline's.
    panel_up = outline.pixel(x.width - 14, 14) == PANEL_BACKGROUND
    if not panel_up:
        try:
            panel_up = bool(poll("the preview's panel",
                                 lambda: x.screenshot().pixel(x.width - 14, 14) == PANEL_BACKGROUND,
                                 2, 0.05))
        except TimeoutError:
            pass
    check(panel_up, "the preview's panel is up")
    x.key("Escape", hold_s=0.1)
    time.sleep(3.5)
    check(xev.buttons() == [], "Esc during the preview cancelled without a click")
    check(x.screenshot().pixel(100, 40) != OUTLINE, "the outline is gone")
    check(x.geometry(sorami.window)[2] > 120, "the window was never shrunk")
    xev.stop()
    sorami.stop()


def main():
    with XSession() as x:
        replay_under_the_panel(x)
        escape_during_the_preview(x)
    finish()


if __name__ == "__main__":
    main()
