// The drawing written out as a picture: an SVG of the visible layers as they replay, and a PNG
// of the canvas as Sorami draws it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/document.h"
#include "geometry/canvas_layout.h"
#include "platform/files.h"
#include "platform/ground.h"

namespace sorami {

// One "g" per visible layer, one "path" per stroke (a run of pressed points and the point
// that releases the button, every pen value but 0 pressing it, as the replay does), the
// stroke width the line width. Offsets are folded in and the origin marker is the document's
// (0, 0); the page is the frame. Reads the layer stores: the caller commits first.
std::string export_svg(const Document& document, const Rect& frame, int line_width);

// The frame's pixels: white, the visible layers' lines in black with the line pen, nothing
// else. Empty when the platform cannot encode it.
std::vector<std::byte> export_png(FileServices& platform, const Document& document,
                                  const Rect& frame, int line_width);

// The pixel a coordinate is drawn at (halves up), held within the lines' coordinate range.
int pixel_position(double value);

}  // namespace sorami
