/*
 * Turns path commands into subpaths of lines and cubics, and those into polylines. Quadratics and
 * arcs are rewritten as cubics first, so add() is the one place where pieces are counted,
 * transformed and stored. The builder does its geometry in the shape's own coordinates and applies
 * the transform last, to the control points. flatten() works on the stored subpaths, so its
 * tolerance is measured in transformed coordinates. Pieces past the limit are dropped without a
 * return value; overflowed() is how a caller learns of it.
 */
#include "pictures/outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorami {
namespace {

// An arc is cut into pieces of at most this angle; the cubic of a quarter of it stays within
// 4e-6 of the radius, far below the flattening's tolerance.
constexpr double kMaxArcPiece = std::numbers::pi / 4.0;
// A cubic is never cut into more pieces than this, whatever its control points say.
constexpr double kMaxCubicSteps = 65536.0;

Vec2 lerp(Vec2 a, Vec2 b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The signed angle from u to v, between -pi and pi; the lengths need not be 1. From (1,0) to (0,1)
// it is pi/2.
double vector_angle(double ux, double uy, double vx, double vy) {
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

}  // namespace

// A subpath is created with its first piece, so a move_to with nothing after it leaves no entry,
// and drawing on after close() opens a new subpath at the old start. The count runs over all
// subpaths of the builder; once it passes kMaxPieces nothing more is stored.
void OutlineBuilder::add(const OutlinePiece& piece) {
  if (overflowed_) return;
  if (++pieces_ > kMaxPieces) {
    overflowed_ = true;
    return;
  }
  if (!open_) {
    out_.push_back({transform_.apply(start_), {}});
    open_ = true;
  }
  // Mapping the control points of a cubic maps the whole curve exactly, for any affine transform.
  OutlinePiece mapped = piece;
  for (Vec2& p : mapped.p) p = transform_.apply(p);
  out_.back().pieces.push_back(mapped);
}

void OutlineBuilder::move_to(Vec2 p) {
  current_ = p;
  start_ = p;
  open_ = false;
}

void OutlineBuilder::line_to(Vec2 p) {
  add({false, {p, p, p}});
  current_ = p;
}

void OutlineBuilder::cubic_to(Vec2 c1, Vec2 c2, Vec2 p) {
  add({true, {c1, c2, p}});
  current_ = p;
}

void OutlineBuilder::quadratic_to(Vec2 c, Vec2 p) {
  const Vec2 from = current_;
  // The same curve raised to a cubic: each handle lies two thirds of the way from its end to c.
  // With x values 0, 3, 6 the handles are at 2 and 4.
  cubic_to(lerp(from, c, 2.0 / 3.0), lerp(p, c, 2.0 / 3.0), p);
}

// The endpoint form converted to the centre form, then cut into cubics.
void OutlineBuilder::arc_to(double rx, double ry, double rotation_degrees, bool large, bool sweep,
                            Vec2 p) {
  const Vec2 from = current_;
  if (from == p) return;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (rx == 0.0 || ry == 0.0) {
    line_to(p);
    return;
  }
  const double phi = rotation_degrees * std::numbers::pi / 180.0;
  const double cos_phi = std::cos(phi);
  const double sin_phi = std::sin(phi);
  const double dx = (from.x - p.x) / 2.0;
  const double dy = (from.y - p.y) / 2.0;
  const double x1 = cos_phi * dx + sin_phi * dy;
  const double y1 = -sin_phi * dx + cos_phi * dy;
  // Above 1 the radii are too small to span the two ends, and both grow by the same factor until
  // they just do. From (0,0) to (10,0) with radii 3, lambda is 25/9, so the radii become 5 and the
  // centre falls on the midpoint.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1.0) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double k = den > 0.0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
  // Two ellipses pass through both ends; the flags choose between their centres, which lie on
  // opposite sides of the chord.
  if (large == sweep) k = -k;
  const double cx1 = k * rx * y1 / ry;
  const double cy1 = -k * ry * x1 / rx;
  const double cx = cos_phi * cx1 - sin_phi * cy1 + (from.x + p.x) / 2.0;
  const double cy = sin_phi * cx1 + cos_phi * cy1 + (from.y + p.y) / 2.0;
  const double theta1 = vector_angle(1.0, 0.0, (x1 - cx1) / rx, (y1 - cy1) / ry);
  double delta = vector_angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  if (!sweep && delta > 0.0) delta -= 2.0 * std::numbers::pi;
  if (sweep && delta < 0.0) delta += 2.0 * std::numbers::pi;
  // Extreme input can overflow to infinity or NaN, which must not reach the cast to int below.
  if (!std::isfinite(delta) || !std::isfinite(cx) || !std::isfinite(cy)) {
    line_to(p);
    return;
  }
  // A sweep of 100 degrees gives ceil(100/45) = 3 pieces of about 33.3 degrees each.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / kMaxArcPiece)));
  const double step = delta / pieces;
  // Has the sign of step, so the handles also point the right way when the angle runs backwards.
  const double handle = 4.0 / 3.0 * std::tan(step / 4.0);
  const auto on_ellipse = [&](double t) {
    return Vec2{cx + rx * std::cos(t) * cos_phi - ry * std::sin(t) * sin_phi,
                cy + rx * std::cos(t) * sin_phi + ry * std::sin(t) * cos_phi};
  };
  const auto tangent = [&](double t) {
    return Vec2{-rx * std::sin(t) * cos_phi - ry * std::cos(t) * sin_phi,
                -rx * std::sin(t) * sin_phi + ry * std::cos(t) * cos_phi};
  };
  double t = theta1;
  Vec2 a = from;
  for (int i = 0; i < pieces; ++i) {
    const double t2 = t + step;
    // The last piece ends on p itself and not on a computed point, so rounding cannot leave a gap
    // that close() would bridge with an extra line.
    const Vec2 b = i + 1 == pieces ? p : on_ellipse(t2);
    const Vec2 ta = tangent(t);
    const Vec2 tb = tangent(t2);
    cubic_to({a.x + handle * ta.x, a.y + handle * ta.y}, {b.x - handle * tb.x, b.y - handle * tb.y},
             b);
    a = b;
    t = t2;
  }
}

void OutlineBuilder::close() {
  // The closing line is added only when the current point is elsewhere, so a path that already
  // returned to its start gets no piece of zero length.
  if (open_ && !(current_ == start_)) line_to(start_);
  current_ = start_;
  open_ = false;
}

// Expects a tolerance above zero, as it divides by it. When it returns false, polylines still
// holds the subpaths finished before the limit was hit.
bool flatten(const std::vector<Subpath>& subpaths, double tolerance, std::size_t max_points,
             std::vector<std::vector<Vec2>>& polylines) {
  std::size_t total = 0;
  for (const Subpath& subpath : subpaths) {
    std::vector<Vec2> line{subpath.start};
    Vec2 at = subpath.start;
    for (const OutlinePiece& piece : subpath.pieces) {
      if (!piece.cubic) {
        line.push_back(piece.p[2]);
        at = piece.p[2];
        continue;
      }
      // Uniform steps: the chord of a step of 1/n stays within max|B''| / (8 n^2) of the curve,
      // and |B''| is at most 6 times the larger second difference of the control points.
      const Vec2 c1 = piece.p[0], c2 = piece.p[1], end = piece.p[2];
      const double d1 = std::hypot(at.x - 2 * c1.x + c2.x, at.y - 2 * c1.y + c2.y);
      const double d2 = std::hypot(c1.x - 2 * c2.x + end.x, c1.y - 2 * c2.y + end.y);
      // Solves 6d / (8 n^2) <= tolerance for n. With d = 12 and a tolerance of 0.25 that is
      // sqrt(36) = 6 steps. A cubic with evenly spaced control points on a line gives 0, which the
      // clamp raises to 1.
      const double bound = std::sqrt(0.75 * std::max(d1, d2) / tolerance);
      const double steps = std::clamp(std::ceil(bound), 1.0, kMaxCubicSteps);
      const int n = static_cast<int>(steps);
      // Checked before the points are made, so one huge curve cannot outgrow the limit first.
      if (total + line.size() + static_cast<std::size_t>(n) > max_points) return false;
      for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double u = 1.0 - t;
        // Pushes the exact end instead of evaluating the formula, so closed outlines meet their
        // start without rounding error.
        if (i == n) {
          line.push_back(end);
        } else {
          line.push_back(
              {u * u * u * at.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * end.x,
               u * u * u * at.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * end.y});
        }
      }
      at = end;
    }
    total += line.size();
    if (total > max_points) return false;
    polylines.push_back(std::move(line));
  }
  return true;
}

}  // namespace sorami
