#include "raster/lines.h"

#include <algorithm>
#include <cstdlib>

#include "raster/integer_math.h"
#include "raster/pixel_rect.h"

namespace sorami {

namespace {

SurfacePoint clamp_point(SurfacePoint p) {
  return SurfacePoint{std::clamp(p.x, -kLineCoordinateLimit, kLineCoordinateLimit),
                      std::clamp(p.y, -kLineCoordinateLimit, kLineCoordinateLimit)};
}

// A closed range of integers, empty when lo > hi.
struct Interval {
  std::int64_t lo;
  std::int64_t hi;
  bool empty() const { return lo > hi; }
};

constexpr std::int64_t kUnbounded = std::int64_t{1} << 62;
constexpr Interval kEverything{-kUnbounded, kUnbounded};
constexpr Interval kNothing{1, 0};

Interval intersect(Interval a, Interval b) {
  return Interval{std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// The stroke is convex, so the parts that cut one row always overlap or touch: their union
// is the range from the leftmost to the rightmost.
Interval join(Interval a, Interval b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return Interval{std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

// The integers X with lo <= c * X + k <= hi.
Interval solve_linear(std::int64_t c, std::int64_t k, std::int64_t lo, std::int64_t hi) {
  if (c == 0) return (lo <= k && k <= hi) ? kEverything : kNothing;
  if (c > 0) return Interval{ceil_div(lo - k, c), floor_div(hi - k, c)};
  return Interval{ceil_div(k - hi, -c), floor_div(k - lo, -c)};
}

// The X of row Y within distance r of the centre (cx, cy).
Interval disc_row(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t y) {
  const std::int64_t rest = r * r - (y - cy) * (y - cy);
  if (rest < 0) return kNothing;
  const std::int64_t half = isqrt(rest);
  return Interval{cx - half, cx + half};
}

}  // namespace

void draw_line(Surface& surface, SurfacePoint from, SurfacePoint to, const Pen& pen) {
  draw_line(surface, from, to, pen.width, Ink{pen.colour});
}

void draw_line(Surface& surface, SurfacePoint from, SurfacePoint to, int width, const Ink& ink) {
  if (from == to) return;
  if (width <= 1) {
    draw_thin_line(surface, from, to, ink);
  } else {
    draw_wide_segment(surface, from, to, width, ink);
  }
}

void draw_thin_line(Surface& surface, SurfacePoint from, SurfacePoint to, std::uint32_t colour) {
  draw_thin_line(surface, from, to, Ink{colour});
}

void draw_thin_line(Surface& surface, SurfacePoint from, SurfacePoint to, const Ink& ink) {
  const SurfacePoint a = clamp_point(from);
  const SurfacePoint b = clamp_point(to);
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  const bool x_major = std::abs(dx) >= std::abs(dy);
  const std::int64_t n = std::max(std::abs(dx), std::abs(dy));
  if (n == 0) return;

  const std::int64_t major0 = x_major ? a.x : a.y;
  const std::int64_t step = (x_major ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t minor0 = x_major ? a.y : a.x;
  const std::int64_t dminor = x_major ? dy : dx;
  const std::int64_t major_size = x_major ? surface.width() : surface.height();
  const std::int64_t minor_size = x_major ? surface.height() : surface.width();

  // The steps i, 0 <= i < n, whose pixel lies on the surface, found once for the line: all of
  // them when both ends lie on it (most lines), which needs no division. The major coordinate
  // is major0 + i * step.
  const std::int64_t two_n = 2 * n;
  std::int64_t first = 0;
  std::int64_t end = n;
  if (!surface.contains(a.x, a.y) || !surface.contains(b.x, b.y)) {
    if (step > 0) {
      first = std::max(first, -major0);
      end = std::min(end, major_size - major0);
    } else {
      first = std::max(first, major0 - major_size + 1);
      end = std::min(end, major0 + 1);
    }
    // The minor coordinate is minor0 + floor((2 * i * dminor + n) / (2n)), monotonic in i,
    // so it stays within 0 <= minor < minor_size for one run of steps.
    const std::int64_t below = -minor0 * two_n - n;                // 2 i dminor >= below
    const std::int64_t above = (minor_size - minor0) * two_n - n;  // 2 i dminor < above
    if (dminor > 0) {
      first = std::max(first, ceil_div(below, 2 * dminor));
      end = std::min(end, ceil_div(above, 2 * dminor));
    } else if (dminor < 0) {
      first = std::max(first, ceil_div(1 - above, -2 * dminor));
      end = std::min(end, floor_div(-below, -2 * dminor) + 1);
    } else if (below > 0 || above <= 0) {
      return;
    }
    if (first >= end) return;
  }

  // From here on everything fits in 32 bits: the remainder stays below 2n <= 2^22, and the
  // pixel moves by one step of each axis's stride. A falling minor coordinate is carried as
  // the remainder's complement, so that both directions step on the same overflow.
  const std::int64_t numerator = 2 * first * dminor + n;
  const std::int64_t quotient = first == 0 ? 0 : floor_div(numerator, two_n);
  const std::int64_t exact = numerator - quotient * two_n;
  const MutablePixelView view = surface.mutable_view();
  const std::int32_t stride = view.stride;
  const std::int32_t major_step = static_cast<std::int32_t>(step) * (x_major ? 1 : stride);
  const std::int32_t minor_step = (dminor < 0 ? -1 : 1) * (x_major ? stride : 1);
  const auto limit = static_cast<std::int32_t>(two_n);
  const auto advance = static_cast<std::int32_t>(2 * std::abs(dminor));
  const auto count = static_cast<std::int32_t>(end - first);
  const std::int64_t start_major = major0 + first * step;
  const std::int64_t start_minor = minor0 + quotient;
  const std::int64_t x0 = x_major ? start_major : start_minor;
  const std::int64_t y0 = x_major ? start_minor : start_major;
  std::uint32_t* const start = view.pixels + y0 * stride + x0;
  // Captured by value: the pixel stores could otherwise alias the 32-bit steps and reload them.
  with_ink(ink, view.pixels, [=](auto put) {
    // The remainder is carried less the limit, so that the step's own sum says whether it
    // overflowed, and both outcomes are ready from the same old value: one addition and one
    // select a pixel, without a branch a diagonal line would mispredict half the time.
    std::int32_t below_limit =
        static_cast<std::int32_t>(dminor < 0 ? limit - 1 - exact : exact) - limit;
    const std::int32_t wrap = advance - limit;
    const std::int32_t diagonal_step = major_step + minor_step;
    std::uint32_t* pixel = start;
    for (std::int32_t i = 0; i < count; ++i) {
      put(pixel);
      const std::int32_t kept = below_limit + advance;
      const std::int32_t wrapped = below_limit + wrap;
      const bool over = kept >= 0;
      below_limit = over ? wrapped : kept;
      pixel += over ? diagonal_step : major_step;
    }
  });

  // Within the box of the two ends, cut to the surface when noted.
  note_written(
      surface,
      {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1},
      ink);
}

void draw_wide_segment(Surface& surface, SurfacePoint from, SurfacePoint to, int width,
                       std::uint32_t colour) {
  draw_wide_segment(surface, from, to, width, Ink{colour});
}

void draw_wide_segment(Surface& surface, SurfacePoint from, SurfacePoint to, int width,
                       const Ink& ink) {
  // Doubled coordinates: pixel (x, y) has its centre at (2x, 2y), so that the half-pixel shift
  // of even widths and the radius width / 2 (r below) are whole numbers.
  const std::int64_t r = std::clamp(width, 1, kMaxPenWidth);
  const std::int64_t shift = (r % 2 == 0) ? 1 : 0;
  const SurfacePoint a = clamp_point(from);
  const SurfacePoint b = clamp_point(to);
  const std::int64_t ax = 2 * std::int64_t{a.x} + shift;
  const std::int64_t ay = 2 * std::int64_t{a.y} + shift;
  const std::int64_t bx = 2 * std::int64_t{b.x} + shift;
  const std::int64_t by = 2 * std::int64_t{b.y} + shift;
  const std::int64_t dx = bx - ax;
  const std::int64_t dy = by - ay;
  const std::int64_t length_squared = dx * dx + dy * dy;
  // The band between the caps: |cross product| <= r * |d|, and the integer cross product
  // meets that exactly when it is within the integer square root of r^2 |d|^2.
  const std::int64_t max_cross = isqrt(r * r * length_squared);

  PixelRect box;
  const std::int64_t top = std::max<std::int64_t>(ceil_div(std::min(ay, by) - r, 2), 0);
  const std::int64_t bottom =
      std::min<std::int64_t>(floor_div(std::max(ay, by) + r, 2), surface.height() - 1);
  for (std::int64_t row = top; row <= bottom; ++row) {
    const std::int64_t y = 2 * row;
    Interval span = join(disc_row(ax, ay, r, y), disc_row(bx, by, r, y));
    if (length_squared > 0) {
      // Projection onto the segment within it: 0 <= (P - A) . d <= |d|^2.
      const Interval along = solve_linear(dx, -ax * dx + (y - ay) * dy, 0, length_squared);
      // Distance from the segment's line: |(P - A) x d| <= r |d|.
      const Interval across = solve_linear(dy, -ax * dy - (y - ay) * dx, -max_cross, max_cross);
      span = join(span, intersect(along, across));
    }
    if (span.empty()) continue;
    // Pixel centres are the even X; the span stays within a few million, so the casts hold.
    const std::int64_t left = std::max<std::int64_t>(ceil_div(span.lo, 2), 0);
    const std::int64_t right = std::min<std::int64_t>(floor_div(span.hi, 2), surface.width() - 1);
    if (left > right) continue;
    fill_row(surface, static_cast<int>(row), static_cast<int>(left), static_cast<int>(right) + 1,
             ink);
    box = unite(box, {static_cast<int>(left), static_cast<int>(row), static_cast<int>(right) + 1,
                      static_cast<int>(row) + 1});
  }
  note_written(surface, box, ink);
}

}  // namespace sorami
