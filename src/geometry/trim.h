// Trimming: every part of the active layer's strokes that lies outside the canvas frame, inset
// by 8 pixels, is cut away. Only in the landscape layout.
#pragma once

#include "document/document.h"
#include "geometry/geometry_lists.h"
#include "geometry/pieces.h"

namespace sorami {

// The landscape canvas field inset by 8 pixels, in the active layer's own coordinates.
struct TrimFrame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const TrimFrame&, const TrimFrame&) = default;
};

// Each bound is cut toward zero: 58 - offset on the left and top, size + 42 - offset on the
// right and bottom.
TrimFrame trim_frame(int canvas_width, int canvas_height, Vec2 layer_offset);

// A point on a bound is outside.
bool outside_frame(int px, int py, int left, int top, int right, int bottom);

// Keeps, of every segment, the run of samples inside the frame of the landscape canvas of that
// size. A segment whose last sample is inside keeps its own end, even up to a step outside.
// Leaves the work buffer unchanged when the result would not fit.
CutResult trim_to_frame(Document& document, GeometryLists& lists, int canvas_width,
                        int canvas_height);

}  // namespace sorami
