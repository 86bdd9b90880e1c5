#include "raster/lines.h"

#include <algorithm>
#include <cstdlib>

#include "raster/integer_math.h"
#include "raster/pixel_rect.h"

namespace sorami {

namespace {

Point clamp_point(Point p) {
  return Point{std::clamp(p.x, -kLineCoordinateLimit, kLineCoordinateLimit),
               std::clamp(p.y, -kLineCoordinateLimit, kLineCoordinateLimit)};
}

// A closed range of integers, empty when lo > hi.
struct Interval {
  std::int64_t lo;
  std::int64_t hi;
  bool empty() const { return lo > hi; }
};

// The fixed-point fraction of the thin line's minor coordinate.
constexpr int kFractionBits = 48;

// ceil(a * 2^kFractionBits / b) for |a| < 2^22 and 0 < b <= 2^22, in two halves so as not
// to overflow 64 bits.
std::int64_t ceil_scaled_in_halves(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kHalf = std::int64_t{1} << (kFractionBits / 2);
  const std::int64_t high = floor_div(a * kHalf, b);
  const std::int64_t rest = a * kHalf - high * b;
  return high * kHalf + ceil_div(rest * kHalf, b);
}

// The same in one division when a is small, as it is for every line within a window.
inline std::int64_t ceil_scaled(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kSmall = std::int64_t{1} << 14;
  if (a <= -kSmall || a >= kSmall) return ceil_scaled_in_halves(a, b);
  return ceil_div(a * (std::int64_t{1} << kFractionBits), b);
}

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

void draw_line(Surface& surface, Point from, Point to, const Pen& pen) {
  draw_line(surface, from, to, pen.width, Ink{pen.colour});
}

void draw_line(Surface& surface, Point from, Point to, int width, const Ink& ink) {
  if (from == to) return;
  if (width <= 1) {
    draw_thin_line(surface, from, to, ink);
  } else {
    draw_wide_segment(surface, from, to, width, ink);
  }
}

void draw_thin_line(Surface& surface, Point from, Point to, std::uint32_t colour) {
  draw_thin_line(surface, from, to, Ink{colour});
}

void draw_thin_line(Surface& surface, Point from, Point to, const Ink& ink) {
  ThinLines lines(surface, ink);
  lines.draw(from, to);
}

ThinLines::ThinLines(Surface& surface, const Ink& ink)
    : surface_(surface),
      ink_(ink),
      pixels_(surface.mutable_view().pixels),
      stride_(surface.stride()),
      bounds_(drawable(surface, ink)),
      index_(ink.into ? ink.into->index_of(ink.colour) : 0),
      noted_(ink.noted && !ink.into) {}

ThinLines::~ThinLines() {
  if (left_ <= right_) note_written(surface_, {left_, top_, right_ + 1, bottom_ + 1}, ink_);
}

void ThinLines::draw(Point from, Point to) {
  const Point a = clamp_point(from);
  const Point b = clamp_point(to);
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  const bool x_major = std::abs(dx) >= std::abs(dy);
  const std::int64_t n = std::max(std::abs(dx), std::abs(dy));
  if (n == 0) return;
  // Within the box of the two ends, cut to the surface when noted.
  if (noted_) {
    left_ = std::min({left_, a.x, b.x});
    top_ = std::min({top_, a.y, b.y});
    right_ = std::max({right_, a.x, b.x});
    bottom_ = std::max({bottom_, a.y, b.y});
  }

  const std::int64_t major0 = x_major ? a.x : a.y;
  const std::int64_t step = (x_major ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t minor0 = x_major ? a.y : a.x;
  const std::int64_t dminor = x_major ? dy : dx;

  // The steps i, 0 <= i < n, whose pixel lies within the bounds, found once for the line: all
  // of them when both ends lie within (most lines), which needs no cutting. The major
  // coordinate is major0 + i * step; within the bounds, both coordinates count from their
  // first row and column.
  const Rect bounds = bounds_;
  const auto within = [bounds](Point p) {
    return static_cast<unsigned>(p.x - bounds.left) <
               static_cast<unsigned>(bounds.right - bounds.left) &&
           static_cast<unsigned>(p.y - bounds.top) <
               static_cast<unsigned>(bounds.bottom - bounds.top);
  };
  const std::int64_t two_n = 2 * n;
  std::int64_t first = 0;
  std::int64_t end = n;
  if (!within(a) || !within(b)) {
    if (bounds.empty()) return;
    const std::int64_t major_from = major0 - (x_major ? bounds.left : bounds.top);
    const std::int64_t minor_from = minor0 - (x_major ? bounds.top : bounds.left);
    const std::int64_t major_size =
        x_major ? bounds.right - bounds.left : bounds.bottom - bounds.top;
    const std::int64_t minor_size =
        x_major ? bounds.bottom - bounds.top : bounds.right - bounds.left;
    if (step > 0) {
      first = std::max(first, -major_from);
      end = std::min(end, major_size - major_from);
    } else {
      first = std::max(first, major_from - major_size + 1);
      end = std::min(end, major_from + 1);
    }
    // The minor coordinate is minor0 + floor((2 * i * dminor + n) / (2n)), monotonic in i,
    // so it stays within the bounds for one run of steps.
    const std::int64_t below = -minor_from * two_n - n;                // 2 i dminor >= below
    const std::int64_t above = (minor_size - minor_from) * two_n - n;  // 2 i dminor < above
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

  // The minor coordinate's offset from the first pixel's is floor(F(i)) for the fraction
  // F(i) = (exact + 2 i dminor) / 2n, carried in fixed point with kFractionBits bits, each of
  // its two parts rounded up. The error stays below (i + 1) / 2^48 <= n / 2^48 < 1 / 2n, the
  // least distance from a fraction of 2n to the next whole number above it, so every floor is
  // the exact one; and no step depends on the last one's outcome, so there is no branch for
  // a diagonal line to mispredict.
  const std::int64_t numerator = 2 * first * dminor + n;
  const std::int64_t quotient = first == 0 ? 0 : floor_div(numerator, two_n);
  const std::int64_t exact = numerator - quotient * two_n;
  const std::int64_t start_fraction =
      first == 0 ? std::int64_t{1} << (kFractionBits - 1) : ceil_scaled(exact, two_n);
  const std::int64_t slope = ceil_scaled(dminor, n);
  const std::int64_t stride = stride_;
  const std::int64_t major_step = step * (x_major ? 1 : stride);
  const std::int64_t minor_step = x_major ? stride : 1;
  const std::int64_t count = end - first;
  const std::int64_t start_major = major0 + first * step;
  const std::int64_t start_minor = minor0 + quotient;
  const std::int64_t x0 = x_major ? start_major : start_minor;
  const std::int64_t y0 = x_major ? start_minor : start_major;
  const std::int64_t start = y0 * stride + x0;
  with_ink(ink_, index_, pixels_, [=](auto put) {
    std::int64_t fraction = start_fraction;
    std::int64_t major = start;
    for (std::int64_t i = 0; i < count; ++i) {
      put(major + (fraction >> kFractionBits) * minor_step);
      fraction += slope;
      major += major_step;
    }
  });
}

void draw_wide_segment(Surface& surface, Point from, Point to, int width, std::uint32_t colour) {
  draw_wide_segment(surface, from, to, width, Ink{colour});
}

void draw_wide_segment(Surface& surface, Point from, Point to, int width, const Ink& ink) {
  // Doubled coordinates: pixel (x, y) has its centre at (2x, 2y), so that the half-pixel shift
  // of even widths and the radius width / 2 (r below) are whole numbers.
  const std::int64_t r = std::clamp(width, 1, kMaxPenWidth);
  const std::int64_t shift = (r % 2 == 0) ? 1 : 0;
  const Point a = clamp_point(from);
  const Point b = clamp_point(to);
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

  Rect box;
  const Rect bounds = drawable(surface, ink);
  const MutablePixelView view = surface.mutable_view();
  const std::int64_t top = std::max<std::int64_t>(ceil_div(std::min(ay, by) - r, 2), bounds.top);
  const std::int64_t bottom =
      std::min<std::int64_t>(floor_div(std::max(ay, by) + r, 2), bounds.bottom - 1);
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
    const std::int64_t left = std::max<std::int64_t>(ceil_div(span.lo, 2), bounds.left);
    const std::int64_t right = std::min<std::int64_t>(floor_div(span.hi, 2), bounds.right - 1);
    if (left > right) continue;
    fill_span(view, static_cast<int>(row), static_cast<int>(left), static_cast<int>(right) + 1,
              ink);
    box = unite(box, {static_cast<int>(left), static_cast<int>(row), static_cast<int>(right) + 1,
                      static_cast<int>(row) + 1});
  }
  note_written(surface, box, ink);
}

}  // namespace sorami
