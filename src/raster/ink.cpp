#include "raster/ink.h"

#include <algorithm>

#include "raster/pixel_rect.h"

namespace sorami {

void fill_row(Surface& surface, int y, int x_begin, int x_end, const Ink& ink) {
  if (!ink.backdrop) {
    surface.fill_row(y, x_begin, x_end, ink.colour);
    return;
  }
  if (y < 0 || y >= surface.height()) return;
  const int begin = std::max(x_begin, 0);
  const int end = std::min(x_end, surface.width());
  if (begin >= end) return;
  ink.backdrop->show(surface, {begin, y, end, y + 1});
}

void fill_rect(Surface& surface, int left, int top, int right, int bottom, const Ink& ink) {
  if (!ink.backdrop) {
    surface.fill_rect(left, top, right, bottom, ink.colour);
    return;
  }
  ink.backdrop->show(
      surface, intersect({left, top, right, bottom}, {0, 0, surface.width(), surface.height()}));
}

}  // namespace sorami
