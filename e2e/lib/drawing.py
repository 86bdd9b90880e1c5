"""The two drawing formats (little-endian, 12-byte points: pen, three padding bytes, x, y as
signed 32-bit), the settings files the tests write, and the points the box and circle tools
must produce."""

import math
import struct

LAYERS = 4


def read_srm(path):
    """The four layers as lists of (pen, x, y)."""
    with open(path, "rb") as f:
        blob = f.read()
    pos = 4
    layers = []
    for _ in range(LAYERS):
        (n,) = struct.unpack_from("<i", blob, pos)
        pos += 4
        layers.append([struct.unpack_from("<B3xii", blob, pos + 12 * i) for i in range(n)])
        pos += 12 * n
    return layers


def read_dat(path):
    """(origin, points) of a single-layer file."""
    with open(path, "rb") as f:
        blob = f.read()
    ox, oy, n = struct.unpack_from("<iii", blob, 0)
    return (ox, oy), [struct.unpack_from("<B3xii", blob, 12 + 12 * i) for i in range(n)]


def write_srm(path, layers):
    out = [struct.pack("<i", LAYERS)]
    for layer in list(layers) + [[]] * (LAYERS - len(layers)):
        out.append(struct.pack("<i", len(layer)))
        out += [struct.pack("<B3xii", pen, x, y) for pen, x, y in layer]
    with open(path, "wb") as f:
        f.write(b"".join(out))


def write_profile(path, sections):
    """A settings file in CP932, as the program reads it: {section: {key: value}}."""
    lines = []
    for section, keys in sections.items():
        lines.append(f"[{section}]")
        lines += [f"{k}={v}" for k, v in keys.items()]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


DRAW_OUT = "描き出し"
RESUME = "描出再開"


def key_binding(vk):
    """A binding without Shift or Ctrl to the virtual-key code vk."""
    return {"key": f"#{vk}", "Shift": "0", "Ctrl": "0"}


def line_points(x0, y0, x1, y1):
    """The straight-line generator with its first point: a point every 33 unit steps of the
    longer axis (the first after 32), then the end down and up."""
    dx, dy = x1 - x0, y1 - y0
    n = max(abs(dx), abs(dy))
    points = [(1, x0, y0)]
    c = ax = ay = 0
    for _ in range(n):
        c += 1
        if c > 32:
            points.append((1, x0 + int(ax / n), y0 + int(ay / n)))
            c = 0
        ax += dx
        ay += dy
    return points + [(1, x1, y1), (0, x1, y1)]


def box_points(x0, y0, x1, y1):
    return (line_points(x0, y0, x1, y0) + line_points(x1, y0, x1, y1) +
            line_points(x1, y1, x0, y1) + line_points(x0, y1, x0, y0))


def circle_points(sx, sy, ex, ey):
    """The circle tool without Shift: centre at the press, radius to the release."""
    r = int(math.sqrt((sx - ex) ** 2 + (sy - ey) ** 2))
    x0, y0, x1, y1 = sx - r, sy - r, sx + r, sy + r
    rx, ry = abs(x0 - x1) * 0.5, abs(y0 - y1) * 0.5
    cx, cy = int((x0 + x1) / 2), int((y0 + y1) / 2)
    m = rx if rx > ry else ry
    if m < 9:
        return []
    n = 10 - int(m * -0.125)
    step = 6.283185307179586 / n
    points = []
    angle = 0.0
    while True:
        points.append((1, int(cx + rx * math.sin(angle)), int(cy + ry * math.cos(angle))))
        angle += step
        if not angle < 6.283185307179586:
            break
    return points + [(1, cx, int(cy + ry)), (0, cx, int(cy + ry))]


def segments(points):
    """The lines a layer draws: from point i to point i + 1 wherever point i is down."""
    return [(points[i][1:], points[i + 1][1:]) for i in range(len(points) - 1) if points[i][0]]
