// Ellipses on the window surface, outlined with a pen and filled by the solid white brush.
#pragma once

#include "raster/pen.h"
#include "raster/surface.h"

namespace sorami {

// Coordinates of ellipses are clamped to +-kEllipseCoordinateLimit, four times the largest
// window, which keeps the exact arithmetic within 64 bits.
inline constexpr int kEllipseCoordinateLimit = 1 << 14;

// The ellipse inscribed in the box from (left, top) to (right, bottom), the corners in either
// order, the right and bottom edges excluded, with a white interior. With a thin pen its
// pixels are those whose centres lie inside or on the ellipse that touches the box's outer
// edges, so they stay within left <= x < right, top <= y < bottom; the outline is those of
// them with a side neighbour outside, a closed line that no 4-connected flood fill crosses.
// With a wide pen the outline is the ring of pixel centres between two ellipses whose
// half-axes are half a width longer and shorter than those of a middle one: for an odd width
// the ellipse through the box's outermost pixels' centres, so the ring is centred on the thin
// outline; for an even width the one that touches the box's edges, half a pixel outward.
// Both outlines are symmetric about the box's middle lines. A box without width or height
// draws nothing.
void draw_ellipse(Surface& surface, int left, int top, int right, int bottom, const Pen& pen);

}  // namespace sorami
