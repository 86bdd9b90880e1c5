// The canvas widget's painting and input.
#include "platform/qt/canvas.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace sorami::qt {

Canvas::Canvas(CanvasInput& input, QWidget* parent) : QWidget(parent), input_(&input) {
  // Qt then clears nothing before a paint, so paintEvent has to cover the whole region itself,
  // with the surface or with white.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);  // hover moves, as the window procedure hears them
}

// Only the view is kept, so its pixels must stay valid until another surface is shown. An empty
// rectangle swaps the surface without asking for a paint.
void Canvas::show_surface(PixelView surface, Rect changed) {
  surface_ = surface;
  if (!changed.empty()) {
    update(QRect(changed.left, changed.top, changed.right - changed.left,
                 changed.bottom - changed.top));
  }
}

// Only the region asked for (a present's rectangle, or what an exposure uncovered) is copied.
void Canvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect region = event->rect();
  // A surface smaller than the widget leaves a strip at the right or bottom; the white laid down
  // first is what shows there.
  if (!surface_.pixels || surface_.width < width() || surface_.height < height()) {
    painter.fillRect(region, Qt::white);
  }
  if (!surface_.pixels) return;
  // The image wraps the surface's memory without copying it. The stride counts pixels and Qt wants
  // bytes: 640 pixels make 2560.
  const QImage image(reinterpret_cast<const uchar*>(surface_.pixels), surface_.width,
                     surface_.height, static_cast<qsizetype>(surface_.stride) * 4,
                     QImage::Format_RGB32);
  const QRect shown = region.intersected(image.rect());
  if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), image, shown);
}

void Canvas::keyPressEvent(QKeyEvent* event) {
  if (input_) input_->key_event(*event, true);
}

void Canvas::keyReleaseEvent(QKeyEvent* event) {
  if (input_) input_->key_event(*event, false);
}

void Canvas::pass_mouse(MessageKind kind, const QMouseEvent& event) {
  const QPointF position = event.position();
  // Rounded down, not towards zero: -0.4 must become -1, which the test below rejects, while a
  // plain cast would make it 0, a point on the canvas.
  const int x = static_cast<int>(std::floor(position.x()));
  const int y = static_cast<int>(std::floor(position.y()));
  if (input_ && rect().contains(x, y)) input_->mouse_event(kind, x, y, event.modifiers());
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pass_mouse(MessageKind::ButtonDown, *event);
}

// The second press of a double click is a press like the first.
void Canvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pass_mouse(MessageKind::ButtonDown, *event);
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pass_mouse(MessageKind::ButtonUp, *event);
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
  pass_mouse(MessageKind::PointerMove, *event);
}

void Canvas::focusOutEvent(QFocusEvent*) {
  if (input_) input_->focus_lost();
}

// The false tells Qt that no focus was moved, so Tab and Shift+Tab go on to keyPressEvent.
bool Canvas::focusNextPrevChild(bool) {
  return false;
}

}  // namespace sorami::qt
