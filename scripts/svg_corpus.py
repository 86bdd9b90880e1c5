#!/usr/bin/python3
"""The SVG import against librsvg on real files: icon themes and clip art from Debian packages.

Each file is rendered with rsvg-convert into a box of --size pixels (its aspect kept) as the
reference, and imported by Sorami onto a frame of the rendered size (tests/pictures'
svg_corpus_probe). A file imports correctly when both ways hold within the tolerance: nearly
every point of Sorami's lines lies on the reference's ink (nothing drawn that is not there), and
nearly every pixel of the paint's silhouette (where it is not white and at least as opaque as
the import's rule for faint paint, kVisibleOpacity: a gradient fading out ends its lines where it
is a tenth opaque) lies near one of Sorami's lines, allowing half the widest stroke
(nothing there that is not drawn). Files the reference renders without ink draw no lines and
are not counted. Text and embedded images, which the import does not draw, stay in the
reference and count against the file. Prints the share of files correct and the failures by cause; exits 1 when the
share is below --min-share.
"""
import argparse
import glob
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import zlib
from collections import Counter

import numpy as np

ROOTS = [
    "/usr/share/icons/Adwaita/scalable",
    "/usr/share/icons/Adwaita/symbolic",
    "/usr/share/icons/hicolor",
    "/usr/share/icons/Tango/scalable",
    "/usr/share/icons/Papirus",
    "/usr/share/openclipart/svg",
]
# Paint fainter than the import's kVisibleOpacity (src/pictures/svg_style.h) is not a line
VISIBLE_ALPHA = round(0.1 * 255)
PROBLEMS = ["none", "file unreadable", "file too big", "image too large", "image unreadable",
            "svg unreadable", "svg declares entities", "not svg", "svg too deep",
            "svg too complex", "nothing found", "not line art", "out of memory",
            "image truncated"]


def read_png(path):
    """The RGBA pixels of an 8-bit RGBA PNG as rsvg-convert writes it."""
    data = open(path, "rb").read()
    at = 8
    idat = b""
    width = height = 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or colour != 6:
                raise ValueError("not 8-bit RGBA")
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + length
    raw = np.frombuffer(zlib.decompress(idat), dtype=np.uint8)
    stride = width * 4
    rows = raw.reshape(height, stride + 1)
    out = np.zeros((height, stride), dtype=np.int32)
    previous = np.zeros(stride, dtype=np.int32)
    for y in range(height):
        kind = rows[y, 0]
        line = rows[y, 1:].astype(np.int32)
        if kind == 0:
            current = line
        elif kind == 2:
            current = (line + previous) & 255
        else:
            current = np.zeros(stride, dtype=np.int32)
            for x in range(stride):
                left = current[x - 4] if x >= 4 else 0
                up = previous[x]
                corner = previous[x - 4] if x >= 4 else 0
                if kind == 1:
                    predictor = left
                elif kind == 3:
                    predictor = (left + up) // 2
                else:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                current[x] = (line[x] + predictor) & 255
        out[y] = current
        previous = current
    return out.reshape(height, width, 4)


def dilate(mask, radius):
    """Every pixel within the radius of the mask."""
    out = mask.copy()
    h, w = mask.shape
    r = int(np.ceil(radius))
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy > radius * radius:
                continue
            src = mask[max(0, -dy):h - max(0, dy), max(0, -dx):w - max(0, dx)]
            out[max(0, dy):h - max(0, -dy), max(0, dx):w - max(0, -dx)] |= src
    return out


def widest_stroke(text, scale):
    widths = [float(w) for w in re.findall(r"stroke-width\s*[:=]\s*\"?\s*([0-9]*\.?[0-9]+)", text)]
    return max(widths, default=1.0) * scale


def page_width(text):
    root = re.search(r"<svg\b[^>]*>", text, re.S)
    if not root:
        return None
    box = re.search(r"viewBox\s*=\s*[\"']\s*([-0-9.e]+)[ ,]+([-0-9.e]+)[ ,]+([0-9.e]+)[ ,]+([0-9.e]+)",
                    root.group(0))
    if box:
        return float(box.group(3)), float(box.group(4))
    w = re.search(r"\swidth\s*=\s*[\"']\s*([0-9.]+)", root.group(0))
    h = re.search(r"\sheight\s*=\s*[\"']\s*([0-9.]+)", root.group(0))
    if w and h:
        return float(w.group(1)), float(h.group(1))
    return None


def suspected_cause(text, way, outside):
    """What in the document the difference most likely comes from."""
    if outside:
        return f"{way}: shapes outside the page"
    # Text and images are never drawn; the rest is drawn as far as the import knows it.
    for pattern, cause in ((r"<text\b", "text"), (r"<image\b", "embedded image"),
                           (r"mask\s*[:=]\s*\"?url", "mask"),
                           (r"clip-path\s*[:=]\s*\"?url", "clip path"),
                           (r"marker-(start|mid|end)\s*[:=]\s*\"?url", "markers"),
                           (r"stop-opacity\s*[:=]\s*\"?0?\.?0*[;\"]", "gradient fading out"),
                           (r"filter\s*[:=]\s*\"?url", "filter")):
        if re.search(pattern, text):
            return f"{way}: {cause}"
    return f"{way}: geometry"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", default="build/dev/tests/pictures/svg_corpus_probe")
    parser.add_argument("--sample", type=int, default=400, help="files drawn at random; 0 all")
    parser.add_argument("--seed", type=int, default=24)
    parser.add_argument("--size", type=int, default=256)
    parser.add_argument("--tolerance", type=float, default=2.5, help="pixels")
    parser.add_argument("--min-share", type=float, default=0.0)
    parser.add_argument("--failures", type=int, default=0, help="failed files to list")
    parser.add_argument("roots", nargs="*", default=ROOTS)
    args = parser.parse_args()

    # The same number from each root, so that one big theme does not stand for all.
    files = set()
    pick = random.Random(args.seed)
    for root in args.roots:
        found = set()
        for pattern in ("**/*.svg", "**/*.svgz"):
            for f in glob.glob(os.path.join(root, pattern), recursive=True):
                if os.path.isfile(f):
                    found.add(os.path.realpath(f))
        found = sorted(found - files)
        share = args.sample // max(1, len(args.roots))
        if args.sample and len(found) > share:
            found = pick.sample(found, share)
        files.update(found)
    files = sorted(files)
    if not files:
        print("svg corpus: no files (install the icon themes: scripts/setup.sh)")
        return 1

    tmp = tempfile.mkdtemp(prefix="sorami_svg_corpus_")
    rendered = {}
    for i, f in enumerate(files):
        png = os.path.join(tmp, f"{i}.png")
        try:
            subprocess.run(["rsvg-convert", "-a", "-w", str(args.size), "-h", str(args.size),
                            "-o", png, f], check=True, timeout=20, capture_output=True)
            rendered[f] = read_png(png)
        except (subprocess.SubprocessError, ValueError, OSError, zlib.error):
            pass
        if os.path.exists(png):
            os.remove(png)
    os.rmdir(tmp)

    request = "".join(f"{img.shape[1]} {img.shape[0]} {f}\n" for f, img in rendered.items())
    probe = subprocess.run([args.probe], input=request, capture_output=True, text=True, check=True)
    imported = {}
    current = None
    for line in probe.stdout.splitlines():
        if line.startswith("file "):
            current = line[5:]
            imported[current] = {"problem": 0, "strokes": []}
        elif line.startswith("problem "):
            imported[current]["problem"] = int(line.split()[1])
        elif line.startswith("stroke"):
            v = [float(x) for x in line.split()[1:]]
            imported[current]["strokes"].append(list(zip(v[0::2], v[1::2])))

    causes = Counter()
    failed = []
    counted = correct = 0
    for f, img in rendered.items():
        # Lines may lie on anything painted, however faintly, white too (a white stroke on a
        # coloured shape); the edges that must be drawn are those of the paint that is not
        # white, for white shapes on nothing are the page.
        painted = img[:, :, 3] >= 1
        ink = painted & (img[:, :, 3] >= VISIBLE_ALPHA) & (img[:, :, :3].min(axis=2) < 245)
        if not ink.any():
            continue
        counted += 1
        text = open(f, "rb").read()
        if f.endswith(".svgz"):
            text = zlib.decompress(text, 31)
        text = text.decode("utf-8", "replace")
        result = imported.get(f)
        if result is None or result["problem"] != 0:
            problem = PROBLEMS[result["problem"]] if result else "probe failed"
            causes[f"refused: {problem}"] += 1
            failed.append((f, problem))
            continue
        h, w = ink.shape
        drawn = np.zeros_like(ink)
        points = []
        for stroke in result["strokes"]:
            for (x0, y0), (x1, y1) in zip(stroke, stroke[1:] or stroke):
                steps = max(1, int(np.hypot(x1 - x0, y1 - y0) * 2))
                for k in range(steps + 1):
                    points.append((x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps))
        pts = np.array(points).reshape(-1, 2)
        xs = np.clip(np.floor(pts[:, 0]).astype(int), 0, w - 1)
        ys = np.clip(np.floor(pts[:, 1]).astype(int), 0, h - 1)
        inside = (pts[:, 0] >= -1) & (pts[:, 0] <= w + 1) & (pts[:, 1] >= -1) & (pts[:, 1] <= h + 1)
        drawn[ys[inside], xs[inside]] = True
        near_ink = dilate(painted, args.tolerance)
        extra = (~near_ink[ys, xs] | ~inside).mean() if len(pts) else 1.0
        # The paint's silhouette, where it is not white: shades inside a gradient are no edge.
        edge = ink & ~(np.roll(painted, 1, 0) & np.roll(painted, -1, 0) &
                       np.roll(painted, 1, 1) & np.roll(painted, -1, 1))
        page = page_width(text)
        scale = min(w / page[0], h / page[1]) if page and page[0] > 0 and page[1] > 0 else 1.0
        reach = args.tolerance + widest_stroke(text, scale) / 2.0
        near_lines = dilate(drawn, min(reach, args.size / 8))
        missing = (edge & ~near_lines).sum() / max(1, edge.sum())
        if extra <= 0.01 and missing <= 0.02:
            correct += 1
            continue
        # A met page keeps what lies beyond it, which the reference does not show.
        outside = extra > 0.01 and (~inside).mean() > extra / 2
        cause = suspected_cause(text, "extra lines" if extra > 0.01 else "missing lines", outside)
        causes[cause] += 1
        failed.append((f, f"{cause} (extra {extra:.1%}, missing {missing:.1%})"))

    share = correct / counted if counted else 0.0
    print(f"svg corpus: {len(files)} files sampled, {len(rendered)} rendered by librsvg, "
          f"{counted} draw lines")
    print(f"svg corpus: {correct} of {counted} import correctly ({share:.1%})")
    for cause, n in causes.most_common():
        print(f"  {n:5d}  {cause}")
    for f, why in failed[:args.failures]:
        print(f"  {f}: {why}")
    return 0 if share >= args.min_share else 1


if __name__ == "__main__":
    sys.exit(main())
