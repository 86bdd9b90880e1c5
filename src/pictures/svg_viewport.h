// SVG viewports: a view box fitted into a viewport by its preserveAspectRatio (every alignment,
// meet or slice, or stretched), and the cutting of lines to a viewport that hides its overflow.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pictures/outline.h"
#include "pictures/placement.h"

namespace sorami {

struct AspectRule {
  double align_x = 0.5;  // 0 xMin, 0.5 xMid, 1 xMax
  double align_y = 0.5;
  bool stretch = false;  // "none": each axis scaled on its own
  bool slice = false;    // the box covers the viewport, overflowing one axis
};

// "xMidYMid meet" when nothing or nothing valid is said.
AspectRule parse_aspect(const std::string* text);
// Four numbers, the width and height positive.
std::optional<PageRect> parse_view_box(const std::string* text);
// The box's user units into the viewport's.
Affine view_box_to_viewport(const PageRect& box, const PageRect& viewport, const AspectRule& rule);

// A viewport as it lies in the drawing: the images of its corners in order around it.
using ClipQuad = std::array<Vec2, 4>;
ClipQuad corners_of(const PageRect& viewport, const Affine& transform);

// The parts of the polyline inside the quad, each its own polyline, cut where they cross.
void clip_polyline(const std::vector<Vec2>& line, const ClipQuad& quad,
                   std::vector<std::vector<Vec2>>& inside);

}  // namespace sorami
