#include "raster/ellipse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "raster/box.h"
#include "raster/colours.h"
#include "raster/integer_math.h"

namespace sorami {

namespace {

// In doubled coordinates, where pixel (x, y) has its centre at (2x, 2y), so that the centre
// of a box of even width and the half-axes are whole numbers.
struct DoubledEllipse {
  std::int64_t cx;
  std::int64_t cy;
  std::int64_t a;  // horizontal half-axis
  std::int64_t b;  // vertical half-axis
};

// The pixels begin <= x < end of one row.
struct Run {
  std::int64_t begin;
  std::int64_t end;
  bool empty() const { return begin >= end; }
};

// The pixels of row y whose centres lie inside or on the ellipse.
Run ellipse_row(const DoubledEllipse& e, std::int64_t y) {
  const std::int64_t dy = 2 * y - e.cy;
  if (e.a <= 0 || e.b <= 0 || std::abs(dy) > e.b) return Run{0, 0};
  // x^2 b^2 + dy^2 a^2 <= a^2 b^2  <=>  |x| b <= sqrt(a^2 (b^2 - dy^2)), exactly so for the
  // integer square root since |x| b is an integer.
  const std::int64_t half = isqrt(e.a * e.a * (e.b * e.b - dy * dy)) / e.b;
  return Run{ceil_div(e.cx - half, 2), floor_div(e.cx + half, 2) + 1};
}

void fill_run(Surface& surface, std::int64_t y, Run run, std::uint32_t colour) {
  if (run.empty()) return;
  const auto clamp = [&](std::int64_t x) {
    return static_cast<int>(std::clamp<std::int64_t>(x, -1, surface.width() + 1));
  };
  surface.fill_row(static_cast<int>(y), clamp(run.begin), clamp(run.end), colour);
}

void draw_thin_ellipse(Surface& surface, const DoubledEllipse& e, int top, int bottom,
                       std::uint32_t colour) {
  for (int y = std::max(top, 0); y < std::min(bottom, surface.height()); ++y) {
    const Run run = ellipse_row(e, y);
    const Run above = ellipse_row(e, y - 1);
    const Run below = ellipse_row(e, y + 1);
    fill_run(surface, y, run, colour);
    if (above.empty() || below.empty()) continue;
    // The interior: pixels whose four side neighbours are all inside.
    const Run inside{std::max({run.begin + 1, above.begin, below.begin}),
                     std::min({run.end - 1, above.end, below.end})};
    fill_run(surface, y, inside, kWhite);
  }
}

void draw_wide_ellipse(Surface& surface, const DoubledEllipse& outer, const DoubledEllipse& inner,
                       std::uint32_t colour) {
  const std::int64_t top = std::max<std::int64_t>(ceil_div(outer.cy - outer.b, 2), 0);
  const std::int64_t bottom =
      std::min<std::int64_t>(floor_div(outer.cy + outer.b, 2), surface.height() - 1);
  for (std::int64_t y = top; y <= bottom; ++y) {
    fill_run(surface, y, ellipse_row(outer, y), colour);
    fill_run(surface, y, ellipse_row(inner, y), kWhite);
  }
}

}  // namespace

void draw_ellipse(Surface& surface, int left, int top, int right, int bottom, const Pen& pen) {
  const std::optional<Rect> box = normalised_box(left, top, right, bottom, kEllipseCoordinateLimit);
  if (!box) return;
  const auto [l, t, r, b] = *box;

  // The box's middle, in doubled pixel-centre coordinates.
  const std::int64_t cx = std::int64_t{l} + r - 1;
  const std::int64_t cy = std::int64_t{t} + b - 1;
  if (pen.width <= 1) {
    draw_thin_ellipse(surface, DoubledEllipse{cx, cy, r - l, b - t}, t, b, pen.colour);
    return;
  }
  // The ring is centred on the ellipse through the outermost pixels' centres, whose doubled
  // half-axes are r - l - 1 and b - t - 1, and the doubled half width is the width itself. An
  // even width moves the ring half a pixel outward, onto the ellipse that touches the box's
  // edges: centred on pixel centres, its ellipses would touch single pixels at their ends.
  const std::int64_t w = std::clamp(pen.width, 1, kMaxPenWidth);
  const std::int64_t a = r - l - 1 + (w % 2 == 0 ? 1 : 0);
  const std::int64_t h = b - t - 1 + (w % 2 == 0 ? 1 : 0);
  draw_wide_ellipse(surface, DoubledEllipse{cx, cy, a + w, h + w},
                    DoubledEllipse{cx, cy, a - w, h - w}, pen.colour);
}

}  // namespace sorami
