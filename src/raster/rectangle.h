// Rectangles on the window surface, outlined with a pen and filled by the solid white brush.
#pragma once

#include "raster/ink.h"
#include "raster/pen.h"
#include "raster/surface.h"

namespace sorami {

// The box from (left, top) to (right, bottom), the corners in either order, the right and
// bottom edges excluded: its pixels are left <= x < right, top <= y < bottom. The interior is
// white and the outline is drawn with the pen: with a thin pen the box's outermost pixels,
// so (x, y, x + 1, y + 1) is the single pixel of a dot; with a wide pen the round stroke of
// the loop through the outermost pixels' centres, so that dot becomes a round blob of the
// pen's width. A box without width or height draws nothing.
void draw_rectangle(Surface& surface, int left, int top, int right, int bottom, const Pen& pen);
// The same pixels, the outline in the pen's ink and the interior in the brush's.
void draw_rectangle(Surface& surface, int left, int top, int right, int bottom, int width,
                    const Ink& pen, const Ink& brush);

}  // namespace sorami
