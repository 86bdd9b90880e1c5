/*
 * Computes the scale and shift that centre a page in a frame, and the bounding box of a set of
 * polylines.
 */
#include "pictures/placement.h"

#include <algorithm>
#include <limits>

namespace sorami {

Placement fit_to_frame(const PageRect& page, const Rect& frame) {
  const double frame_width = frame.right - frame.left;
  const double frame_height = frame.bottom - frame.top;
  Placement placement;
  if (page.width > 0.0 && page.height > 0.0) {
    placement.scale = std::min(frame_width / page.width, frame_height / page.height);
  } else if (page.width > 0.0) {
    // A flat page, such as one horizontal line, is scaled by its one real side, avoiding a
    // division by zero.
    placement.scale = frame_width / page.width;
  } else if (page.height > 0.0) {
    placement.scale = frame_height / page.height;
  }
  const double s = placement.scale;
  // Splits the leftover space evenly: a 200 x 100 page at (0, 0) in a 400 x 400 frame there gets
  // scale 2 and shift (0, 100).
  placement.shift = {frame.left + (frame_width - page.width * s) / 2.0 - page.left * s,
                     frame.top + (frame_height - page.height * s) / 2.0 - page.top * s};
  return placement;
}

PageRect bounds_of(const std::vector<std::vector<Vec2>>& lines) {
  double left = std::numeric_limits<double>::max();
  double top = left;
  double right = -left;
  double bottom = -left;
  for (const auto& line : lines) {
    for (const Vec2 p : line) {
      left = std::min(left, p.x);
      top = std::min(top, p.y);
      right = std::max(right, p.x);
      bottom = std::max(bottom, p.y);
    }
  }
  // Still inverted, so no point was seen.
  if (left > right) return {};
  return {left, top, right - left, bottom - top};
}

}  // namespace sorami
