"""RGB screenshots as plain bytes, and the two things the tests find in them: Sorami's canvas
frame (which gives its client area) and a blank canvas of a known size in a paint program."""

import re
import subprocess

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


class Image:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @staticmethod
    def from_ppm(blob):
        # "P6\n<w> <h>\n<max>\n" then the pixels; ImageMagick writes no comments here.
        fields = []
        pos = 0
        while len(fields) < 4:
            while blob[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not blob[end:end + 1].isspace():
                end += 1
            fields.append(blob[pos:end])
            pos = end
        pos += 1
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, blob[pos:pos + 3 * width * height])

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def row(self, y):
        return self.data[3 * y * self.width:3 * (y + 1) * self.width]

    def is_ink(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height and self.pixel(x, y) != WHITE

    def crop(self, x, y, w, h):
        rows = [self.data[3 * ((y + j) * self.width + x):3 * ((y + j) * self.width + x + w)]
                for j in range(h)]
        return Image(w, h, b"".join(rows))

    def save_png(self, path):
        header = f"P6\n{self.width} {self.height}\n255\n".encode()
        subprocess.run(["convert", "ppm:-", path], input=header + self.data, check=True)


def find_frame(image, canvas_w, canvas_h, margin=50):
    """The client area's top-left on screen, from the canvas frame: a black top edge of exactly
    canvas_w + 1 pixels with black sides canvas_h pixels down from both of its ends. Each row is
    walked by its maximal runs of black, so a black screen (the bare root window) costs one
    search per row, not one per pixel."""
    run = bytes(3 * (canvas_w + 1))
    not_zero = re.compile(rb"[^\x00]")
    for y in range(image.height - canvas_h):
        row = image.row(y)
        start = row.find(run)
        while start >= 0:
            after = not_zero.search(row, start)
            end = after.start() if after else len(row)
            # The zero bytes from start to end hold these whole black pixels.
            x, x_end = (start + 2) // 3, end // 3
            if (x_end - x == canvas_w + 1 and (x == 0 or image.pixel(x - 1, y) != BLACK) and
                    image.pixel(x, y + canvas_h) == BLACK and
                    image.pixel(x + canvas_w, y + canvas_h) == BLACK and
                    image.pixel(x, y + canvas_h // 2) == BLACK):
                return x - margin, y - margin
            start = row.find(run, end)
    return None


def find_blank(image, w, h):
    """The top-left of a white w x h rectangle bordered by something other than white on its
    left and top (a blank canvas shown at 100 %), or None."""
    run = b"\xff" * (3 * w)
    for y in range(1, image.height - h + 1):
        row = image.row(y)
        start = row.find(run)
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                if (x > 0 and image.pixel(x - 1, y) != WHITE and image.pixel(x, y - 1) != WHITE
                        and image.row(y + h - 1)[3 * x:3 * (x + w)] == run
                        and image.row(y + h // 2)[3 * x:3 * (x + w)] == run):
                    return x, y
            start = row.find(run, start + 3)
    return None
