// Trimming: every part of the active layer's strokes that lies outside the canvas frame, inset
// by 8 pixels, is cut away. Only in the landscape layout.
#pragma once

#include "document/document.h"
#include "geometry/geometry_lists.h"
#include "geometry/pieces.h"
#include "platform/ground.h"

namespace sorami {

// The landscape canvas field inset by 8 pixels, in the active layer's own coordinates.
// Each bound is cut toward zero: 58 - offset on the left and top, size + 42 - offset on the
// right and bottom.
Rect trim_frame(int canvas_width, int canvas_height, Vec2 layer_offset);

// A point on a bound is outside.
bool outside_frame(Point p, const Rect& frame);

// Keeps, of every segment, the run of samples inside the frame of the landscape canvas of that
// size. A segment whose last sample is inside keeps its own end, even up to a step outside.
// Leaves the work buffer unchanged when the result would not fit.
CutResult trim_to_frame(Document& document, GeometryLists& lists, int canvas_width,
                        int canvas_height);

}  // namespace sorami
