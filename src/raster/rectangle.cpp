#include "raster/rectangle.h"

#include <algorithm>
#include <utility>

#include "raster/box.h"
#include "raster/colours.h"
#include "raster/lines.h"

namespace sorami {

void draw_rectangle(Surface& surface, int left, int top, int right, int bottom, const Pen& pen) {
  const std::optional<Box> box = normalised_box(left, top, right, bottom, kLineCoordinateLimit);
  if (!box) return;
  const auto [l, t, r, b] = *box;

  if (pen.width <= 1) {
    surface.fill_rect(l + 1, t + 1, r - 1, b - 1, kWhite);
    surface.fill_row(t, l, r, pen.colour);
    surface.fill_row(b - 1, l, r, pen.colour);
    surface.fill_rect(l, t, l + 1, b, pen.colour);
    surface.fill_rect(r - 1, t, r, b, pen.colour);
    return;
  }
  surface.fill_rect(l, t, r, b, kWhite);
  const SurfacePoint corners[] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}};
  for (int i = 0; i < 4; ++i) {
    draw_wide_segment(surface, corners[i], corners[(i + 1) % 4], pen.width, pen.colour);
  }
}

}  // namespace sorami
