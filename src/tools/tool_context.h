// Everything the mouse tools work on, handed to each handler by the window procedure: the
// drawing, the recorder, the gesture state, the eraser's lists, the shell's services and the window
// surface with the tools' own drawing context, whose pen and current position persist from message
// to message.
#pragma once

#include "document/document.h"
#include "document/recorder.h"
#include "geometry/geometry_lists.h"
#include "raster/drawing_context.h"
#include "raster/surface.h"
#include "services/pens.h"
#include "services/services.h"
#include "tools/canvas_redraw.h"
#include "tools/gesture_state.h"

namespace sorami {

struct ToolContext {
  Document& document;
  RecorderState& recorder;
  GestureState& gesture;
  GeometryLists& geometry;  // the eraser's segment lists
  Services& services;
  Surface& window_surface;
  DrawingContext& drawing;  // the tools' context on the window surface, never the repaint's
  const Pens& pens;
  CanvasRedraw& canvas_redraw;
};

}  // namespace sorami
