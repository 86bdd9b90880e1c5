#!/usr/bin/env python3
"""Traces a line drawing through the real file menu, open dialog and trace dialog (its preview
taken as a screenshot), then replays the traced
strokes into mtPaint and compares mtPaint's canvas with Sorami's own rendering of them; the
traced picture is also exported as SVG and PNG through the menu."""

import os
import subprocess
import time

from harness import MtPaint, Sorami, XSession, check, drawing, finish, poll, workdir

TITLE = "とっととファイルを選べ。"
TRACE_TITLE = "画像から線画を作る"
DRAW_OUT_KEY, DRAW_OUT_VK = "Pause", 0x13
CANVAS = (560, 360)
AIM = (20, 20)
# Items below the first of the file menu (the highlighted one), separators skipped.
SAVE_ITEM, TRACE_ITEM, EXPORT_SVG_ITEM, EXPORT_PNG_ITEM = 2, 7, 9, 10
LINE_DRAWING = """<svg xmlns="http://www.w3.org/2000/svg" width="500" height="320">
<rect width="500" height="320" fill="white"/>
<g fill="none" stroke="black" stroke-width="3">
<circle cx="120" cy="160" r="90"/>
<path d="M 240 280 C 260 60 340 60 360 200 S 460 300 480 60"/>
<polyline points="20,20 200,40 60,300"/>
</g></svg>"""


def menu_command(x, sorami, item, name):
    """The file menu's item, the path typed into Qt's dialog; waits for the dialog to close."""
    x.activate(sorami.window)
    x.key("alt+f")
    time.sleep(0.3)
    for _ in range(item):
        x.key("Down")
    x.key("Return")
    dialog = x.wait_window(name=f"^{TITLE}$")
    time.sleep(0.3)
    x.key("ctrl+a")
    x.type(name)
    x.key("Return")
    poll("the dialog to close", lambda: dialog not in x.windows(name=f"^{TITLE}$"), 10)
    time.sleep(0.5)


def written(path):
    poll(f"{os.path.basename(path)} to be written", lambda: os.path.exists(path), 10)
    return path


def expected_pixels(sorami, origin):
    """The line pixels of Sorami's canvas in mtPaint canvas coordinates, the origin marker's
    square left out."""
    shot = sorami.session.screenshot()
    w, h = sorami.canvas
    pixels = set()
    for y in range(51, h + 50):
        for x in range(51, w + 50):
            if max(abs(x - origin[0]), abs(y - origin[1])) <= 9:
                continue
            if shot.is_ink(*sorami.screen(x, y)):
                pixels.add((x - origin[0] + AIM[0], y - origin[1] + AIM[1]))
    return pixels


def main():
    with XSession() as x:
        wd = workdir("trace")
        svg = os.path.join(wd, "drawing.svg")
        image = os.path.join(wd, "drawing.png")
        with open(svg, "w") as f:
            f.write(LINE_DRAWING)
        subprocess.run(["rsvg-convert", "-o", image, svg], check=True)
        paint = MtPaint(x, wd)
        keys = {drawing.DRAW_OUT: drawing.key_binding(DRAW_OUT_VK)}
        # In Japanese whatever the locale: the dialogs are found by their titles.
        sorami = Sorami(x, wd, system={"field": {"X": CANVAS[0], "Y": CANVAS[1]},
                                        "menu": {"HAYASA": 2}, "language": {"GENGO": 1}},
                        keys=keys, canvas=CANVAS, position=(960, 100))
        menu_command(x, sorami, TRACE_ITEM, image)
        trace_dialog = x.wait_window(name=f"^{TRACE_TITLE}$")
        time.sleep(2.0)  # the preview, traced on its own thread
        dialog_shot = os.path.join(wd, "trace_dialog.png")
        x.screenshot(dialog_shot)
        print(f"     screenshot of the trace dialog: {dialog_shot}", flush=True)
        x.key("Return")
        poll("the trace dialog to close",
             lambda: trace_dialog not in x.windows(name=f"^{TRACE_TITLE}$"), 20)
        time.sleep(0.5)
        shot = os.path.join(wd, "traced.png")
        x.screenshot(shot)
        print(f"     screenshot of the traced drawing: {shot}", flush=True)

        dat = os.path.join(wd, "traced.dat")
        menu_command(x, sorami, SAVE_ITEM, dat)
        written(dat)
        origin, points = drawing.read_dat(dat)
        check(len(points) > 50, f"the trace gave {len(points)} points")
        # 500 x 320 fitted into 560 x 360 at 1.12: the picture's corner at (50, 50.8).
        check(origin == (50, 50), f"the origin marker is at the picture's corner {origin}")
        strokes = sum(1 for p in points if p[0] == 0)
        check(strokes >= 3, f"{strokes} strokes, one per line at the least")

        menu_command(x, sorami, EXPORT_SVG_ITEM, os.path.join(wd, "traced.svg"))
        with open(written(os.path.join(wd, "traced.svg"))) as f:
            text = f.read()
        check(text.count("<path ") == strokes, "the SVG export holds one path per stroke")
        menu_command(x, sorami, EXPORT_PNG_ITEM, os.path.join(wd, "traced.png.png"))
        size = subprocess.run(["identify", "-format", "%wx%h",
                               written(os.path.join(wd, "traced.png.png"))],
                              capture_output=True, text=True).stdout
        check(size == f"{CANVAS[0]}x{CANVAS[1]}", f"the PNG export is the canvas's size ({size})")

        expected = expected_pixels(sorami, origin)
        paint.choose_paint_tool()
        x.move(paint.origin[0] + AIM[0], paint.origin[1] + AIM[1])
        x.key(DRAW_OUT_KEY, hold_s=0.25)
        sorami.wait_replay(timeout=90)
        canvas = paint.canvas_image()
        inked = {(px, py) for py in range(canvas.height) for px in range(canvas.width)
                 if canvas.is_ink(px, py)}
        near = lambda p, s: any((p[0] + i, p[1] + j) in s for i in (-1, 0, 1) for j in (-1, 0, 1))
        fraction = sum(1 for p in expected if near(p, inked)) / max(1, len(expected))
        print(f"     {100 * fraction:.2f} % of {len(expected)} traced line pixels inked",
              flush=True)
        check(fraction >= 0.99, "the replay of the traced picture reaches 99 % of its lines")
        sorami.stop()
        paint.stop()
    finish()


if __name__ == "__main__":
    main()
