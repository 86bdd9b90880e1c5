/*
 * Paints the interior first and the outline over it, a thin pen as four one-pixel edges and a wide
 * one as four strokes.
 */
#include "raster/rectangle.h"

#include <algorithm>
#include <utility>

#include "raster/box.h"
#include "raster/colours.h"
#include "raster/lines.h"

namespace sorami {

void draw_rectangle(Surface& surface, int left, int top, int right, int bottom, const Pen& pen) {
  draw_rectangle(surface, left, top, right, bottom, pen.width, Ink{pen.colour}, Ink{kWhite});
}

void draw_rectangle(Surface& surface, int left, int top, int right, int bottom, int width,
                    const Ink& pen, const Ink& brush) {
  const std::optional<Rect> box = normalised_box(left, top, right, bottom, kLineCoordinateLimit);
  if (!box) return;
  const auto [l, t, r, b] = *box;

  if (width <= 1) {
    // Empty for a box one pixel wide: l = 5, r = 6 gives 6 to 5.
    fill_rect(surface, l + 1, t + 1, r - 1, b - 1, brush);
    fill_row(surface, t, l, r, pen);
    fill_row(surface, b - 1, l, r, pen);
    fill_rect(surface, l, t, l + 1, b, pen);
    fill_rect(surface, r - 1, t, r, b, pen);
    // The fill_row calls above leave noting to their caller.
    note_written(surface, {l, t, r, b}, pen);
    return;
  }
  fill_rect(surface, l, t, r, b, brush);
  const Point corners[] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}};
  // A segment whose ends coincide still draws a dot here, so a one-pixel box gets its blob;
  // draw_line would skip it.
  for (int i = 0; i < 4; ++i) {
    draw_wide_segment(surface, corners[i], corners[(i + 1) % 4], width, pen);
  }
}

}  // namespace sorami
