/*
 * Passes the context's pen, clip and backdrop settings on to the raster functions, for lines and
 * rectangles bundled in an ink; of the methods here only the two line ones move the current
 * position.
 */
#include "raster/drawing_context.h"

#include <cstddef>

#include "raster/colours.h"
#include "raster/ellipse.h"
#include "raster/flood_fill.h"
#include "raster/lines.h"
#include "raster/pixel_rect.h"
#include "raster/rectangle.h"

namespace sorami {

void DrawingContext::line_to(int x, int y) {
  const Point to{x, y};
  draw_line(surface_, position_, to, pen_.width, ink(pen_.colour));
  position_ = to;
}

void DrawingContext::line(Point from, Point to) {
  draw_line(surface_, from, to, pen_.width, ink(pen_.colour));
  position_ = to;
}

void DrawingContext::rectangle(int left, int top, int right, int bottom) {
  draw_rectangle(surface_, left, top, right, bottom, pen_.width, ink(pen_.colour), ink(kWhite));
}

// Takes the pen itself, not an ink, so neither the clip nor a backdrop applies to ellipses.
void DrawingContext::ellipse(int left, int top, int right, int bottom) {
  draw_ellipse(surface_, left, top, right, bottom, pen_);
}

void DrawingContext::flood_fill(int x, int y, std::uint32_t brush_colour) {
  // Qualified because the member's name hides the free function.
  sorami::flood_fill(surface_, x, y, brush_colour);
}

Rect DrawingContext::draw_text(int x, int y, std::string_view utf8, TextRenderer& renderer) {
  // Clipped by handing the renderer only the clip's part of the surface, which it never draws
  // beyond.
  MutablePixelView view = surface_.mutable_view();
  const Rect cut = intersect(clip_, {0, 0, view.width, view.height});
  if (cut.empty()) return {};
  // The stride stays the surface's, so rows of the narrowed view still step by whole surface rows.
  view.pixels += static_cast<std::ptrdiff_t>(cut.top) * view.stride + cut.left;
  view.width = cut.right - cut.left;
  view.height = cut.bottom - cut.top;
  // With cut.left 10, x 12 becomes 2 here and is shifted back below.
  const Rect drawn = renderer.draw_text(view, x - cut.left, y - cut.top, utf8, kBlack, kWhite);
  if (drawn.empty()) return {};
  const Rect box{drawn.left + cut.left, drawn.top + cut.top, drawn.right + cut.left,
                 drawn.bottom + cut.top};
  // The box may reach past the clip, where nothing was written.
  surface_.note_written(intersect(box, cut));
  return box;
}

}  // namespace sorami
