#!/usr/bin/env python3
"""The demonstration for a machine without an X display: a private X server with openbox,
mtPaint on a blank image, Sorami with the bundled sample drawing, the drawing replayed into
mtPaint's canvas by the draw-out key, a screenshot mid-replay with the overlay's panel showing,
and one of the result."""

import os
import sys

sys.dont_write_bytecode = True
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "lib"))
import drawing  # noqa: E402
from programs import REPO, MtPaint, Sorami  # noqa: E402
from xsession import XSession  # noqa: E402

PAUSE_VK = 0x13  # a draw-out key that mtPaint ignores (B toggles its snap-to-grid)
SPEED_16MS = 2


def main():
    out = tempfile.mkdtemp(prefix="sorami-demo-")
    with XSession() as x:
        print(f"Demonstration on the private display {x.display} (working folder {out})")
        paint = MtPaint(x, out)
        sorami = Sorami(x, out, args=[os.path.join(REPO, "samples", "sample.srm")],
                        system={"menu": {"HAYASA": SPEED_16MS}},
                        keys={drawing.DRAW_OUT: drawing.key_binding(PAUSE_VK)},
                        position=(960, 100))
        x.screenshot(os.path.join(out, "before.png"))
        paint.choose_paint_tool()
        # The drawing's origin marker (58, 58) lands under the pointer.
        x.move(paint.origin[0] + 20, paint.origin[1] + 20)
        print("Replaying samples/sample.srm into mtPaint at 16 ms per step ...")
        x.key("Pause", hold_s=0.3)
        sorami.wait_replay_start()
        time.sleep(2.0)  # past the preview, part of the picture drawn
        during = os.path.join(out, "during-replay.png")
        x.screenshot(during)
        sorami.wait_replay(timeout=120, started=True)
        x.move(paint.origin[0] + paint.w + 150, paint.origin[1])
        shot = os.path.join(out, "screenshot.png")
        x.screenshot(shot)
        sorami.stop()
        paint.stop()
    print(f"Screenshot mid-replay, with the overlay: {during}")
    print(f"Screenshot: {shot}")


if __name__ == "__main__":
    main()
