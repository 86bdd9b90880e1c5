#!/usr/bin/env python3
"""Writes samples/sample.srm (a house under the sun, on two layers) and wav/beep1.wav (a short
880 Hz beep). Both files are committed; run this again only to change them."""

import math
import os
import struct
import sys

sys.dont_write_bytecode = True
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "e2e", "lib"))
import drawing  # noqa: E402


def polyline(vertices, spacing=24):
    """One pen-down stroke through the vertices, a point about every `spacing` pixels."""
    points = []
    for (x0, y0), (x1, y1) in zip(vertices, vertices[1:]):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / spacing))
        points += [(1, round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n))
                   for k in range(n)]
    x, y = (round(c) for c in vertices[-1])
    return points + [(1, x, y), (0, x, y)]


def ring(cx, cy, r, n=28):
    return polyline([(cx + r * math.sin(2 * math.pi * k / n), cy + r * math.cos(2 * math.pi * k / n))
                     for k in range(n + 1)], spacing=1000)


def sample_layers():
    house = polyline([(120, 330), (120, 200), (300, 200), (300, 330), (120, 330)])
    roof = polyline([(100, 210), (210, 110), (320, 210)])
    door = polyline([(190, 330), (190, 260), (230, 260), (230, 330)])
    window = polyline([(250, 225), (280, 225), (280, 255), (250, 255), (250, 225)])
    ground = polyline([(70, 340), (480, 340)])
    sun = ring(400, 120, 36)
    rays = []
    for k in range(8):
        a = 2 * math.pi * k / 8
        rays += polyline([(400 + 46 * math.cos(a), 120 + 46 * math.sin(a)),
                          (400 + 66 * math.cos(a), 120 + 66 * math.sin(a))])
    return [house + roof + door + window + ground, sun + rays]


def write_beep(path, hz=880, seconds=0.12, rate=22050):
    frames = []
    n = int(seconds * rate)
    for i in range(n):
        fade = min(1.0, i / 200, (n - i) / 400)
        frames.append(struct.pack("<h", int(12000 * fade * math.sin(2 * math.pi * hz * i / rate))))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(frames))


if __name__ == "__main__":
    drawing.write_srm(os.path.join(ROOT, "samples", "sample.srm"), sample_layers())
    write_beep(os.path.join(ROOT, "wav", "beep1.wav"))
