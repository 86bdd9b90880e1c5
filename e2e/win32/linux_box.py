#!/usr/bin/env python3
"""The Linux build's side of the Windows smoke test: on a 1024 x 600 canvas, a box drawn with
the real mouse in the box tool and saved through the real save dialog as a .dat. The Windows
program must write the same bytes for the same drag (the box's points do not depend on timing).

    linux_box.py OUT.dat X0 Y0 X1 Y1    (client coordinates of the press and the release)"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from harness import Sorami, XSession, workdir  # noqa: E402
from test_draw_and_files import save_as  # noqa: E402


def main():
    out = sys.argv[1]
    x0, y0, x1, y1 = map(int, sys.argv[2:6])
    with XSession() as x:
        sorami = Sorami(x, workdir("win32-box"), system={"field": {"X": 1024, "Y": 600}},
                        canvas=(1024, 600))
        x.activate(sorami.window)
        x.key("r")
        x.drag([sorami.screen(x0, y0), sorami.screen((x0 + x1) // 2, (y0 + y1) // 2),
                sorami.screen(x1, y1)])
        shutil.copy(save_as(x, sorami, "box.dat"), out)
        sorami.stop()


if __name__ == "__main__":
    main()
