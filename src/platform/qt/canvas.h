// The client area: a widget that shows the window surface 1:1 in device pixels (what the user
// draws is what is replayed) and passes its keys and the left button's presses, releases and
// the pointer's moves over it to the main window. Moves and releases outside it are not
// passed on: the design has no mouse capture.
#pragma once

#include <QWidget>

#include "platform/ground.h"
#include "platform/window_system.h"

namespace sorami::qt {

class CanvasInput {
 public:
  virtual ~CanvasInput() = default;
  virtual void key_event(const QKeyEvent& event, bool pressed) = 0;
  // kind is PointerMove, ButtonDown or ButtonUp; x, y in canvas pixels.
  virtual void mouse_event(MessageKind kind, int x, int y, Qt::KeyboardModifiers modifiers) = 0;
  virtual void focus_lost() = 0;
};

class Canvas final : public QWidget {
 public:
  Canvas(CanvasInput& input, QWidget* parent);

  // From now on input goes nowhere: the main window is being destroyed around the canvas.
  void stop_input() { input_ = nullptr; }
  // Shows the surface from now on, and copies its changed rectangle to the screen at the next
  // paint (Qt joins the rectangles of one turn of the event loop); the rest of the canvas keeps
  // what the backing store holds.
  void show_surface(PixelView surface, Rect changed);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Tab is a key of the drawing, not a move of the focus.
  bool focusNextPrevChild(bool next) override;

 private:
  void pass_mouse(MessageKind kind, const QMouseEvent& event);

  CanvasInput* input_;
  PixelView surface_;
};

}  // namespace sorami::qt
