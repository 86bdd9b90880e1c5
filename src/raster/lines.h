// Lines on the window surface: the thin one-pixel line and the round stroke of a wide pen.
#pragma once

#include <cstdint>

#include "raster/ink.h"
#include "raster/pen.h"
#include "raster/surface.h"

namespace sorami {

// Coordinates of lines and rectangles are clamped to +-kLineCoordinateLimit, 250 times the
// largest window, which keeps the exact arithmetic within 64 bits. Only a line reaching
// farther than that bends, toward the clamped point.
inline constexpr int kLineCoordinateLimit = 1 << 20;

// A line with the pen from `from` to `to`: nothing when the two points are the same; with a
// thin pen (width 1 or less) the pixels of draw_thin_line, so the end point itself is left
// out; with a wide pen the stroke of draw_wide_segment, round caps at both ends included, so
// the segments of a polyline meet in round joins.
void draw_line(Surface& surface, Point from, Point to, const Pen& pen);
// The same pixels in an ink of their own.
void draw_line(Surface& surface, Point from, Point to, int width, const Ink& ink);

// One pixel per step along the major axis (x when |dx| >= |dy|, else y), from `from` up to
// but excluding `to`. At step i of n = max(|dx|, |dy|) the minor coordinate is the exact one,
// minor0 + i * dminor / n, rounded to the nearest integer, halves toward plus infinity (right,
// down). Rounding in surface coordinates, not from the start, makes the line from b to a
// cover the same pixels as the one from a to b, apart from the one end each leaves out.
// Only pixels within the surface and the ink's clip are drawn; those bounds are met once per
// line, not at every pixel.
void draw_thin_line(Surface& surface, Point from, Point to, std::uint32_t colour);
void draw_thin_line(Surface& surface, Point from, Point to, const Ink& ink);

// Many thin lines in one ink, each the pixels of draw_thin_line, the surface told of all of
// them together when the last is drawn: for the walk of a long list, which would otherwise
// pay more for a line's set-up and note than for its pixels.
class ThinLines {
 public:
  ThinLines(Surface& surface, const Ink& ink);
  ~ThinLines();
  ThinLines(const ThinLines&) = delete;
  ThinLines& operator=(const ThinLines&) = delete;

  void draw(Point from, Point to);

 private:
  Surface& surface_;
  const Ink ink_;
  std::uint32_t* const pixels_;
  const std::int64_t stride_;
  const Rect bounds_;         // what the ink may draw on the surface
  const std::uint8_t index_;  // the colour's in a backdrop drawn into
  const bool noted_;          // whether the surface is told
  // The box of the lines' ends so far, empty while right_ < left_.
  int left_ = kLineCoordinateLimit;
  int top_ = kLineCoordinateLimit;
  int right_ = -kLineCoordinateLimit;
  int bottom_ = -kLineCoordinateLimit;
};

// Every pixel whose centre lies within width / 2 of the segment: a stroke with round caps,
// and for a single point a round dot. An odd width is centred on the pixels of the path; an
// even width cannot be, so its path runs half a pixel right of and below the given points and
// the stroke covers exactly `width` rows (or columns). Widths are clamped to 1..kMaxPenWidth.
void draw_wide_segment(Surface& surface, Point from, Point to, int width, std::uint32_t colour);
void draw_wide_segment(Surface& surface, Point from, Point to, int width, const Ink& ink);

}  // namespace sorami
