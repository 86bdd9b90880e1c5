// A drawing context on the window surface: a selected pen and a current position, the
// brush always solid white and text always black on opaque white. Several contexts share one
// surface (the tools' persists from message to message, the repaint's starts afresh at every
// repaint), so a context holds no pixels and one never changes another's pen or position.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ground.h"
#include "platform/window_system.h"
#include "raster/backdrop.h"
#include "raster/ink.h"
#include "raster/lines.h"
#include "raster/pen.h"
#include "raster/surface.h"

namespace sorami {

class DrawingContext {
 public:
  // Starts with the thin black pen at (0, 0).
  explicit DrawingContext(Surface& surface) : surface_(surface) {}

  void select_pen(const Pen& pen) { pen_ = pen; }
  // While a backdrop is set, the lines, rectangles and pixels the context draws show it
  // instead of the pen's colour and the white brush: drawing shapes again this way takes them
  // back off the surface. Null draws in colour again.
  void show_backdrop(const Backdrop* backdrop) { backdrop_ = backdrop; }
  // While a backdrop is set here, the lines, rectangles and pixels go into it instead of the
  // surface, which they leave as it was. Null draws on the surface again.
  void draw_into(Backdrop* backdrop) { into_ = backdrop; }
  // Off: the lines, rectangles and pixels leave the surface's notes of what was written
  // (Surface::note_written) alone, for a writer that says itself what it changed. Texts are
  // noted regardless.
  void note_writes(bool on) { noted_ = on; }
  // Lines, rectangles, pixels and texts leave every pixel outside the rectangle alone, and
  // draw the same pixels as ever within it; kUnclipped lifts the clip.
  void clip_to(Rect rect) { clip_ = rect; }
  const Pen& pen() const { return pen_; }

  void move_to(int x, int y) { position_ = Point{x, y}; }
  Point position() const { return position_; }

  // A line with the pen from the current position to (x, y), which becomes the current
  // position; the end point itself is left out by a thin pen (draw_line).
  void line_to(int x, int y);
  // The same from `from`, as move_to and line_to, without reading back the position just set.
  void line(Point from, Point to);

  // Lines of the pen as line() draws them when it is thin, many at once; the current
  // position is left alone.
  ThinLines thin_lines() const { return ThinLines(surface_, ink(pen_.colour)); }

  void set_pixel(int x, int y, std::uint32_t colour) {
    sorami::set_pixel(surface_, x, y, ink(colour));
  }

  // Outline with the pen, white interior, right and bottom edges excluded (draw_rectangle,
  // draw_ellipse). Neither moves the current position.
  void rectangle(int left, int top, int right, int bottom);
  void ellipse(int left, int top, int right, int bottom);

  // The region of one colour around (x, y) in the brush colour (flood_fill).
  void flood_fill(int x, int y, std::uint32_t brush_colour);

  // Black text on an opaque white background, its top-left corner at (x, y). Returns the
  // text's box, as the renderer fills it unclipped.
  Rect draw_text(int x, int y, std::string_view utf8, TextRenderer& renderer);

 private:
  Surface& surface_;
  Pen pen_ = thin_pen();
  Ink ink(std::uint32_t colour) const { return Ink{colour, backdrop_, into_, noted_, clip_}; }

  const Backdrop* backdrop_ = nullptr;
  Backdrop* into_ = nullptr;
  bool noted_ = true;
  Rect clip_ = kUnclipped;
  Point position_;
};

}  // namespace sorami
