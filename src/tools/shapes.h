// The shape generators: a straight line, a box of four lines and a circle or ellipse, turned
// into pen-down points closed by a pen-up point, every one offered to the recorder exactly as
// hand-drawn points are. They draw nothing on screen; their callers repaint.
#pragma once

#include "document/document.h"
#include "document/recorder.h"
#include "services/services.h"

namespace sorami {

// An ellipse whose larger half-axis is below this is too small to draw.
inline constexpr double kSmallestEllipseRadius = 9.0;

// In layer coordinates. Intermediate points fall every 33 unit steps along the longer axis
// (the first after 32), then the end point pen-down and pen-up. Leaves recording off and asks
// for no checkpoint.
void generate_line(Document& document, RecorderState& recorder, Services& services, int x0, int y0,
                   int x1, int y1, bool record_first);

// Two opposite corners in client coordinates: four strokes, first along x from the first
// corner, then one checkpoint request.
void generate_box(Document& document, RecorderState& recorder, Services& services, int x0, int y0,
                  int x1, int y1);

// Two opposite corners of the bounding box in client coordinates. The curve starts below the
// centre and runs through the right-most point, the top and the left-most point, then closes
// below the centre again; one checkpoint request. Recording stays on afterwards. Too small a
// shape does nothing at all.
void generate_ellipse(Document& document, RecorderState& recorder, Services& services, int x0,
                      int y0, int x1, int y1);

}  // namespace sorami
