// The eraser: at its press and at every pointer move, every part of every stroke of the work
// buffer that passes under a square around the pointer is cut away, in the segment form.
#pragma once

#include "document/point_list.h"
#include "geometry/geometry_lists.h"
#include "geometry/sample_walk.h"
#include "services/services.h"

namespace sorami {

// The square of half-size h around (ex, ey) covers (px, py) when ex - h < px < ex + h and
// ey - h < py < ey + h, every comparison strict: it covers 2h - 1 pixels along each axis.
// Its bounds are saturated to the 32-bit range, as the coordinates it is tested on are.
bool eraser_hit(int ex, int ey, int px, int py, int h);
OpenBox eraser_square(int ex, int ey, int h);

// (ex, ey) is the pointer in the active layer's coordinates, cut toward zero; the half-size is
// the setting eraser_half_size. Every segment keeps its runs of samples outside the square.
// Only the strokes the square cuts are rebuilt through the segment form; every other stroke
// keeps its points as they were. Repaints unless the work buffer is empty. Beeps and leaves
// the work buffer unchanged when the result would not fit. Requests no checkpoint: the end of
// the eraser stroke does.
void erase_at(PointList& work_buffer, GeometryLists& lists, Services& services, int ex, int ey);

}  // namespace sorami
