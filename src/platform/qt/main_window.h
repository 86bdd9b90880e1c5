// The main window (QMainWindow): Platform's create_main_window, set_title, fit_client_area,
// lower_and_shrink, client_size, present, key_down_at_message and the message delivery to the
// shell's window procedure. A title bar with the system menu, minimise and close only, never
// resized by the user; the menu bar from the shell's table above the canvas, whose size is the
// client area. Closing it is a CloseRequested message: the shell decides.
//
// Messages, one at a time on the GUI thread (the shell presents what each changed):
// - KeyDown with the virtual-key code of every press, auto-repeats included, Tab, Shift and
//   Ctrl too (KeyUp at each real release); not for Alt, F10 or keys pressed with Alt held (Windows'
//   system keys), where Alt with "/" or "?" is an accelerator's Command instead. The key state as
//   of each delivered message is kept from the events delivered (a quick tap is still down while
//   its KeyDown is handled); auto-repeats' synthetic releases change nothing, and losing the focus
//   releases every key, whose releases then go elsewhere.
// - PointerMove, ButtonDown (a double click's second press too) and ButtonUp over the canvas.
// - Paint when a repaint was asked for (coalesced, as Windows coalesces its paint messages),
//   also once after the window is shown and after each fit that changed its size; exposures of
//   the window only copy the surface.
// - Command from the menus and the accelerators.
#pragma once

#include <QCursor>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ground.h"
#include "platform/qt/canvas.h"
#include "platform/qt/keymap_x11.h"
#include "platform/qt/menus.h"
#include "platform/qt/x_connections.h"
#include "platform/window_system.h"

namespace sorami::qt {

class MainWindow final : public QMainWindow, private CanvasInput {
 public:
  // close_requested runs when the user closes the window, which stays open. Without X
  // connections (on Wayland) nothing waits for the compositor, which applies sizes in its own
  // time.
  MainWindow(const WindowDescription& description, const Keymap& keymap, XConnections* connections,
             std::function<void()> close_requested);
  ~MainWindow() override;

  // Hands the message to the window procedure.
  void deliver(const Message& message);
  // A Paint message at the next turn of the event loop; one for any number of requests.
  void request_paint();
  // The window is gone for the system: hidden, and no message reaches the sink any more;
  // returns the sink it had.
  MessageSink* retire();

  // Shows the surface from now on and repaints the changed rectangle of the canvas.
  void present(PixelView surface, Rect changed);
  bool key_down_at_message(int virtual_key) const;
  // Sizes the window so that the canvas has the size, raises it, and waits until the X
  // server (and a window manager) has applied it.
  void fit_client_area(Size size);
  // Lowers the window and shrinks it to 100 x 32 with its frame, keeping its position; the
  // canvas keeps its size inside. Waits like fit_client_area.
  void lower_and_shrink();
  Size client_size() const;
  // The canvas's cursor: Qt's arrow or the description's eraser.
  void set_canvas_cursor(CanvasCursor cursor);
  // One line under the canvas, for good (what the desktop cannot do); the client area keeps
  // its size.
  void show_notice(const QString& text);

  Menus& menus() { return *menus_; }
  Canvas& canvas() { return *canvas_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void key_event(const QKeyEvent& event, bool pressed) override;
  void mouse_event(MessageKind kind, int x, int y, Qt::KeyboardModifiers modifiers) override;
  void focus_lost() override;

  // The window's own size for a canvas of the size, the menu bar above it.
  QSize window_size_for(Size size) const;
  void set_modifier_state(Qt::KeyboardModifiers modifiers);
  void wait_until_applied(QSize window_size);

  MessageSink* sink_;
  std::vector<Accelerator> accelerators_;
  const Keymap& keymap_;
  XConnections* connections_;
  std::function<void()> close_requested_;
  std::array<bool, 256> key_state_{};
  bool paint_pending_ = false;
  bool shrunk_ = false;
  Canvas* canvas_;
  std::unique_ptr<Menus> menus_;
  QCursor eraser_cursor_;
};

}  // namespace sorami::qt
