// The box of a rectangle or an ellipse: corners in either order, clamped to the range the
// rasteriser's arithmetic allows, and empty when it has no width or no height.
#pragma once

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/ground.h"

namespace sorami {

inline std::optional<Rect> normalised_box(int left, int top, int right, int bottom, int limit) {
  Rect box{std::clamp(left, -limit, limit), std::clamp(top, -limit, limit),
           std::clamp(right, -limit, limit), std::clamp(bottom, -limit, limit)};
  if (box.right < box.left) std::swap(box.left, box.right);
  if (box.bottom < box.top) std::swap(box.top, box.bottom);
  if (box.left == box.right || box.top == box.bottom) return std::nullopt;
  return box;
}

}  // namespace sorami
