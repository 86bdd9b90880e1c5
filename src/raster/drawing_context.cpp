#include "raster/drawing_context.h"

#include "raster/colours.h"
#include "raster/ellipse.h"
#include "raster/flood_fill.h"
#include "raster/lines.h"
#include "raster/rectangle.h"

namespace sorami {

void DrawingContext::line_to(int x, int y) {
  const SurfacePoint to{x, y};
  draw_line(surface_, position_, to, pen_.width, ink(pen_.colour));
  position_ = to;
}

void DrawingContext::line(SurfacePoint from, SurfacePoint to) {
  draw_line(surface_, from, to, pen_.width, ink(pen_.colour));
  position_ = to;
}

void DrawingContext::rectangle(int left, int top, int right, int bottom) {
  draw_rectangle(surface_, left, top, right, bottom, pen_.width, ink(pen_.colour), ink(kWhite));
}

void DrawingContext::ellipse(int left, int top, int right, int bottom) {
  draw_ellipse(surface_, left, top, right, bottom, pen_);
}

void DrawingContext::flood_fill(int x, int y, std::uint32_t brush_colour) {
  sorami::flood_fill(surface_, x, y, brush_colour);
}

void DrawingContext::draw_text(int x, int y, std::string_view utf8, TextRenderer& renderer) {
  surface_.note_written(renderer.draw_text(surface_.mutable_view(), x, y, utf8, kBlack, kWhite));
}

}  // namespace sorami
