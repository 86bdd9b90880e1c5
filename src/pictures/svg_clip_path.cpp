/*
 * Places a clip path's shapes on the canvas as closed polygons, then answers for single points
 * whether any of the shapes covers them. The constructor transforms and flattens within a budget
 * of points, and inside() tests the common bounds before it counts windings. Callers check
 * complete() first: running out of budget returns before the bounds are set.
 */
#include "pictures/svg_clip_path.h"

#include "pictures/svg_import.h"

namespace sorami {
namespace {

// How many times the polygon's edges wind around p, counted with their direction.
int winding(const std::vector<Vec2>& ring, Vec2 p) {
  int w = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const Vec2 a = ring[i];
    const Vec2 b = ring[i + 1];
    const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // An edge holds its end of smaller y and not the other, so a corner level with p is not
    // counted twice, and a level edge is not counted.
    if (a.y <= p.y) {
      if (b.y > p.y && side > 0.0) ++w;
    } else if (b.y <= p.y && side < 0.0) {
      --w;
    }
  }
  return w;
}

}  // namespace

CanvasRegion::CanvasRegion(const ClipRegion& region, const Affine& drawing_to_canvas,
                           const PageRect& box, std::size_t max_points) {
  Affine to_canvas = drawing_to_canvas.after(region.to_drawing);
  if (region.over_box)
    to_canvas = to_canvas.after(Affine{box.width, 0, 0, box.height, box.left, box.top});
  std::vector<std::vector<Vec2>> all;
  for (const ClipShape& shape : region.shapes) {
    std::vector<Subpath> placed = shape.subpaths;
    for (Subpath& s : placed) {
      s.start = to_canvas.apply(s.start);
      for (OutlinePiece& piece : s.pieces) {
        for (Vec2& p : piece.p) p = to_canvas.apply(p);
      }
    }
    Shape flat{{}, shape.even_odd};
    // The first test keeps the unsigned subtraction from wrapping: closing points added below can
    // carry edges_ past max_points.
    if (edges_ >= max_points ||
        !flatten(placed, kFlatteningTolerance, max_points - edges_, flat.rings)) {
      complete_ = false;
      return;
    }
    for (auto& ring : flat.rings) {
      // Every subpath encloses what lies between its ends too.
      if (ring.size() >= 2 && !(ring.front() == ring.back())) ring.push_back(ring.front());
      edges_ += ring.size();
      all.push_back(ring);
    }
    shapes_.push_back(std::move(flat));
  }
  bounds_ = bounds_of(all);
}

bool CanvasRegion::inside(Vec2 p) const {
  if (p.x < bounds_.left || p.y < bounds_.top || p.x > bounds_.left + bounds_.width ||
      p.y > bounds_.top + bounds_.height)
    return false;
  for (const Shape& shape : shapes_) {
    // Windings are summed over all rings of a shape, so a ring running the other way cuts a hole
    // under nonzero.
    int w = 0;
    for (const auto& ring : shape.rings) w += winding(ring, p);
    if (shape.even_odd ? (w % 2 != 0) : (w != 0)) return true;
  }
  return false;
}

}  // namespace sorami
