// SVG clip paths: the region a clipPath's shapes cover, each by its clip rule, and the test of
// a point of the canvas against it, by which the lines of what it clips are cut as the trim
// cuts them.
#pragma once

#include <cstddef>
#include <vector>

#include "pictures/outline.h"
#include "pictures/placement.h"

namespace sorami {

struct ClipShape {
  std::vector<Subpath> subpaths;  // in the clip path's user space
  bool even_odd = false;          // clip-rule evenodd, else nonzero
};

struct ClipRegion {
  std::vector<ClipShape> shapes;
  Affine to_drawing;      // the clipped element's user space to the drawing
  bool over_box = false;  // clipPathUnits objectBoundingBox: shapes in fractions of its box
};

// The region as it lies on the canvas, its shapes flattened.
class CanvasRegion {
 public:
  // box: the clipped element's bounding box in its user space (for a region over its box).
  // Flattens at most max_points points; past them the region is incomplete.
  CanvasRegion(const ClipRegion& region, const Affine& drawing_to_canvas, const PageRect& box,
               std::size_t max_points);
  bool complete() const { return complete_; }
  bool inside(Vec2 p) const;
  // How many polygon edges a test of inside() goes through.
  std::size_t edges() const { return edges_; }

 private:
  struct Shape {
    std::vector<std::vector<Vec2>> rings;
    bool even_odd;
  };
  std::vector<Shape> shapes_;
  PageRect bounds_;
  std::size_t edges_ = 0;
  bool complete_ = true;
};

}  // namespace sorami
