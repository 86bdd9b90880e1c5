// Rectangles of pixels: their union's bounding box, their overlap, and a rectangle around a
// point.
#pragma once

#include <algorithm>

#include "platform/ground.h"

namespace sorami {

// The smallest rectangle holding both; an empty one adds nothing, and two give the zero one.
constexpr Rect unite(Rect a, Rect b) {
  if (a.empty()) return b.empty() ? Rect{} : b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

constexpr Rect intersect(Rect a, Rect b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

constexpr bool overlap(Rect a, Rect b) {
  return !intersect(a, b).empty();
}

}  // namespace sorami
