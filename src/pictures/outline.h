// Shapes as outlines of straight and cubic pieces in one coordinate system, and their
// flattening into polylines within a distance of the true curve.
#pragma once

#include <cstddef>
#include <vector>

#include "document/point_list.h"

namespace sorami {

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // This transform applied after the other.
  Affine after(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
  }
};

// One subpath: a start point and pieces, each a line to p[2] or a cubic through p[0], p[1] to
// p[2].
struct OutlinePiece {
  bool cubic = false;
  Vec2 p[3];
};
struct Subpath {
  Vec2 start;
  std::vector<OutlinePiece> pieces;
};

// Collects subpaths in the coordinates of the transform it is given, counting pieces against a
// limit so that a hostile document cannot make it take all memory.
class OutlineBuilder {
 public:
  static constexpr std::size_t kMaxPieces = 2'000'000;

  explicit OutlineBuilder(std::vector<Subpath>& out) : out_(out) {}

  void set_transform(const Affine& transform) { transform_ = transform; }
  // Coordinates are those of the shape, before the transform.
  void move_to(Vec2 p);
  void line_to(Vec2 p);
  void cubic_to(Vec2 c1, Vec2 c2, Vec2 p);
  void quadratic_to(Vec2 c, Vec2 p);
  // The SVG arc from the current point: radii, x-axis rotation in degrees, the two flags.
  void arc_to(double rx, double ry, double rotation_degrees, bool large, bool sweep, Vec2 p);
  void close();
  Vec2 current() const { return current_; }
  Vec2 subpath_start() const { return start_; }
  bool overflowed() const { return overflowed_; }

 private:
  void add(const OutlinePiece& piece);

  std::vector<Subpath>& out_;
  Affine transform_;
  Vec2 current_;  // in the shape's coordinates
  Vec2 start_;
  bool open_ = false;
  std::size_t pieces_ = 0;
  bool overflowed_ = false;
};

// Each subpath as a polyline whose every point lies on the outline and whose every piece stays
// within the tolerance of it; closed subpaths end where they start. Stops, returning false,
// when the points would pass max_points.
bool flatten(const std::vector<Subpath>& subpaths, double tolerance, std::size_t max_points,
             std::vector<std::vector<Vec2>>& polylines);

}  // namespace sorami
