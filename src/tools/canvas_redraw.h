// The canvas drawn afresh into the window surface at once, for a tool that must see exactly what
// the drawing shows: the hatch fill floods the picture, never stale feedback or vertex marks.
#pragma once

namespace sorami {

class CanvasRedraw {
 public:
  virtual ~CanvasRedraw() = default;
  // The whole repaint, done now rather than requested, as with vertex_display off: no vertex
  // marks and no centre cross.
  virtual void redraw_canvas() = 0;
};

}  // namespace sorami
