// Where a picture lands on the canvas: its page scaled to fit the frame of the layout in force,
// its aspect kept, centred.
#pragma once

#include <vector>

#include "document/point_list.h"
#include "geometry/canvas_layout.h"

namespace sorami {

struct PageRect {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// client = source * scale + shift.
struct Placement {
  double scale = 1.0;
  Vec2 shift;
  Vec2 apply(Vec2 p) const { return {p.x * scale + shift.x, p.y * scale + shift.y}; }
};

// A page without width or height fills nothing and keeps the scale 1, its corner at the frame's.
Placement fit_to_frame(const PageRect& page, const Rect& frame);

// The smallest box holding every point of the lines; empty when there are none.
PageRect bounds_of(const std::vector<std::vector<Vec2>>& lines);

}  // namespace sorami
