#!/usr/bin/env python3
"""The window on screen: the canvas frame at its pixels, the status lines' Japanese text as IPA
Gothic's own glyphs, a system.ini canvas of 1024 x 600 giving a client area of 1124 x 700, and a
key.ini that moves the draw-out to F8."""

import os
import subprocess

from harness import Sorami, XSession, check, drawing, finish, workdir
from image import BLACK, Image
from programs import REPO

F8_VK = 0x77


def frame_pixels(x):
    sorami = Sorami(x, workdir("frame"))
    shot = x.screenshot()
    black = [(50, 50), (850, 50), (50, 478), (850, 478), (450, 478), (50, 300), (850, 300)]
    white = [(51, 51), (49, 300), (851, 300), (450, 479), (450, 49)]
    wrong = [p for p in black if shot.pixel(*sorami.screen(*p)) != (0, 0, 0)]
    wrong += [p for p in white if shot.pixel(*sorami.screen(*p)) != (255, 255, 255)]
    check(not wrong, f"the frame lines at their pixels (wrong: {wrong})")
    sorami.stop()


# Status texts of a fresh start on the default canvas (800 x 428), at their client positions.
STATUS_TEXTS = [((320, 20), "記憶したマウス座標( 0 , 0 )"),
                ((430, 503), "描き出し中は上下で速度調整、Escキーでキャンセルできます")]
TEXT_PIXELS = 16
SLACK = 4  # how far the reference's own top-left may sit from the text's position


def black_pixels(image):
    return {(x, y) for y in range(image.height) for x in range(image.width)
            if image.pixel(x, y) == BLACK}


def reference_glyphs(font, text):
    """The text's black pixels as FreeType draws it from the font file, aliased, at the
    program's pixel size: independent of how Qt and fontconfig chose the font."""
    ppm = subprocess.run(["convert", "-background", "white", "-fill", "black", "-font", font,
                          "-density", "72", "-pointsize", str(TEXT_PIXELS), "+antialias",
                          f"label:{text}", "-depth", "8", "ppm:-"],
                         check=True, capture_output=True).stdout
    return Image.from_ppm(ppm)


def status_text_glyphs(x):
    font = subprocess.run(["fc-match", "IPAGothic", "-f", "%{file}\n%{family}"],
                          capture_output=True, text=True).stdout.split("\n")
    check("IPAGothic" in font[1], f"fontconfig has IPA Gothic ({font})")
    sorami = Sorami(x, workdir("glyphs"))
    shot = x.screenshot()
    for (cx, cy), text in STATUS_TEXTS:
        reference = reference_glyphs(font[0], text)
        expected = black_pixels(reference)
        sx, sy = sorami.screen(cx - SLACK, cy - SLACK)
        seen = black_pixels(shot.crop(sx, sy, reference.width + 2 * SLACK,
                                      reference.height + 2 * SLACK))
        # The reference's box may lie a pixel or two off the program's; the best placement
        # must give the very same pixels.
        best = max((len(seen & {(px + dx, py + dy) for px, py in expected}), dx, dy)
                   for dx in range(2 * SLACK + 1) for dy in range(2 * SLACK + 1))
        check(expected and best[0] == len(expected) == len(seen),
              f"the glyphs of \"{text}\" at ({cx}, {cy}): {best[0]} of {len(expected)} "
              f"reference pixels matched, {len(seen)} black on screen")
    sorami.stop()


def white_run(shot, x, y, dx, dy):
    """How many white pixels follow (x, y) in the direction (dx, dy), (x, y) included."""
    n = 0
    while shot.pixel(x + n * dx, y + n * dy) == (255, 255, 255):
        n += 1
    return n


def client_area(x):
    """The canvas widget is white up to its edges: measured along a row through the frame's
    right margin and down a column near its right edge, where no text is drawn."""
    sorami = Sorami(x, workdir("size"), system={"field": {"X": 1024, "Y": 600}},
                    canvas=(1024, 600))
    shot = x.screenshot()
    right = white_run(shot, *sorami.screen(1075, 300), 1, 0)
    down = white_run(shot, *sorami.screen(1119, 60), 0, 1)
    size = (1075 + right, 60 + down)
    check(size == (1124, 700), f"X 1024 / Y 600 gives a client area of {size}")
    sorami.stop()


def draw_out_on_f8(x):
    keys = {drawing.DRAW_OUT: drawing.key_binding(F8_VK)}
    sorami = Sorami(x, workdir("f8"), args=[os.path.join(REPO, "samples", "sample.srm")],
                    keys=keys, system={"menu": {"HAYASA": 0}})
    x.move(200, 700)
    x.key("F8", hold_s=0.25)
    try:
        sorami.wait_replay(timeout=30)
        check(True, "F8 starts the draw-out when key.ini binds it")
    except TimeoutError as error:
        check(False, f"F8 starts the draw-out when key.ini binds it ({error})")
    sorami.stop()


def main():
    with XSession() as x:
        frame_pixels(x)
        status_text_glyphs(x)
        client_area(x)
        draw_out_on_f8(x)
    finish()


if __name__ == "__main__":
    main()
