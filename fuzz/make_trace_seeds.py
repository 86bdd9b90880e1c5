#!/usr/bin/env python3
"""Writes the trace fuzzer's seeds: picture files whose headers claim pictures up to the size
limits (16384 on a side, 100 megapixels) with tiny compressed bodies, as a small file on a
user's disk can decode to a huge image, so that the fuzzer reaches the tracer's memory bound
and its stop for noise from its first inputs.

    fuzz/make_trace_seeds.py [folder, default fuzz/corpus/trace_fuzz]
"""
import os
import struct
import sys
import zlib


def png(width, height, depth, colour, rows, interlace=0, palette=None):
    """A PNG of the filtered rows (each a bytes object starting with its filter byte)."""

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    body = b"\x89PNG\r\n\x1a\n"
    body += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))
    if palette:
        body += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    compressor = zlib.compressobj(9)
    data = b""
    for row in rows:
        data += compressor.compress(row)
    data += compressor.flush()
    return body + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def repeated(pattern, times):
    for _ in range(times):
        yield from pattern


def lines_rows(width, height, every):
    """A grey picture, white with a black line across every `every` rows and down every
    `every` columns, as 8-bit rows."""
    plain = bytearray(b"\xff" * width)
    for x in range(0, width, every):
        plain[x] = 0
    plain = b"\x00" + bytes(plain)
    across = b"\x00" + b"\x00" * width
    for y in range(height):
        yield across if y % every == 0 else plain


def bmp_rle8(width, height, runs):
    """An 8-bit run-length BMP: white unless a run says black; its data ends at once after the
    runs (end of bitmap), the rest of the picture left to the decoder's default."""
    data = b""
    for skip_x, skip_y, length in runs:
        data += b"\x00\x02" + bytes([skip_x, skip_y])  # move on
        while length > 0:
            n = min(length, 255)
            data += bytes([n, 1])
            length -= n
        data += b"\x00\x00"  # end of the row
    data += b"\x00\x01"
    palette = b"\xff\xff\xff\x00" + b"\x00\x00\x00\x00"
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 2835, 2835, 2, 0)
    return header + info + palette + data


def gif_empty(width, height):
    """A GIF whose one image covers the whole screen and holds only a clear and an end code."""
    screen = struct.pack("<6sHHBBB", b"GIF89a", width, height, 0x80, 0, 0)
    colours = b"\xff\xff\xff\x00\x00\x00"
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    lzw = b"\x02" + b"\x01\x2c" + b"\x00"  # code size 2: clear (4) then end (5), 3 bits each
    return screen + colours + image + lzw + b"\x3b"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "corpus", "trace_fuzz")
    os.makedirs(folder, exist_ok=True)
    seeds = {
        # One bit a pixel: single-pixel squares, the pattern that must stop as noise.
        "checkerboard_100mp.png": png(
            10000, 10000, 1, 0,
            repeated([b"\x00" + b"\x55" * 1250, b"\x00" + b"\xaa" * 1250], 5000)),
        # All black: one solid piece of the whole picture, hollowed to its outline.
        "black_100mp.png": png(10000, 10000, 1, 0, repeated([b"\x00" * 1251], 10000)),
        # Line art on the longest side allowed, in grey levels.
        "grid_16384x6103.png": png(16384, 6103, 8, 0, lines_rows(16384, 6103, 512)),
        # Colour stripes a pixel apart: no junctions, a stroke every other row.
        "stripes_rgb_4096.png": png(
            4096, 4096, 8, 2,
            repeated([b"\x00" + b"\x00" * 4096 * 3, b"\x00" + b"\xff" * 4096 * 3], 2048)),
        # A palette picture, interlaced.
        "palette_interlaced.png": png(64, 64, 8, 3, _interlaced_palette_rows(), interlace=1,
                                      palette=[(255, 255, 255), (0, 0, 0)]),
        # One side past the limit: refused from the header.
        "too_wide.png": png(16385, 2, 1, 0, [b"\x00" + b"\x00" * 2049] * 2),
        # Run-length BMP claiming the most pixels allowed, a few lines in 40 bytes of runs.
        "rle_16384x6103.bmp": bmp_rle8(16384, 6103, [(10, 0, 16000), (0, 200, 9000)]),
        # A GIF of the most pixels allowed with an empty body.
        "empty_16384x6103.gif": gif_empty(16384, 6103),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
        print(f"{name}: {len(data)} bytes")


def _interlaced_palette_rows():
    """The reduced images of Adam7 for a 64 x 64 one-byte-a-pixel picture of 8-px squares."""
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)]
    rows = []
    for x0, y0, dx, dy in passes:
        for y in range(y0, 64, dy):
            rows.append(b"\x00" + bytes((x // 8 + y // 8) % 2 for x in range(x0, 64, dx)))
    return rows


if __name__ == "__main__":
    main()
