// The main window: Platform's create_main_window, set_title, fit_client_area,
// lower_and_shrink, client_size, present, request_repaint and the message delivery to the
// shell's window procedure. The class redraws the whole client area on any change of size
// (CS_HREDRAW | CS_VREDRAW) and has icons 107 and 108 and the arrow cursor; the window has a
// border, a system menu and a minimise box, no sizing border and no maximise box, and the menu
// bar built from the shell's table.
//
// Messages, one at a time on the window thread:
// - Created and Destroyed from WM_CREATE and WM_DESTROY; closing the window (WM_CLOSE) is
//   CloseRequested, and the shell destroys it when it may close.
// - KeyDown from WM_KEYDOWN only (the system keys of WM_SYSKEYDOWN, Alt and F10, go to the
//   system, which runs the menu and the accelerators with them), KeyUp from WM_KEYUP.
// - The cursor over the client area is the class's arrow, or the shell's eraser cursor while
//   the shell asks for it (WM_SETCURSOR).
// - PointerMove, ButtonDown and ButtonUp with the client coordinates read signed; the mouse is
//   never captured.
// - Command from the menu and the accelerators.
// - The draw-out keys are registered as hot keys of the window, so no other program receives
//   them; their WM_HOTKEY is dropped, since GetAsyncKeyState still reports the keys.
// - Paint when a repaint was asked for (a posted message of our own, one for any number of
//   requests); an exposure of the window only copies the surface.
//
// The rectangle the shell presents is copied into a DIB section and invalidated; WM_PAINT puts
// what is invalid, presented or uncovered, on the screen with BitBlt.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ground.h"
#include "platform/input.h"
#include "platform/win32/menus.h"
#include "platform/window_system.h"

namespace sorami::win32 {

class MainWindow {
 public:
  // Registers the window class and creates the window with its client area of the described
  // size, shown and painted once; valid() tells whether it was made.
  MainWindow(HINSTANCE instance, const WindowDescription& description);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  bool valid() const { return handle() != nullptr; }
  // Null once the window is destroyed. Any thread.
  HWND handle() const { return window_.load(); }
  HACCEL accelerators() const { return accelerators_.handle(); }
  HMENU menu_bar() const { return menu_bar_; }

  void destroy();
  // Any thread: a Paint message follows, one for any number of requests.
  void request_paint();
  // Any thread: the title is set on the window thread; the caller never waits for it.
  void set_title(std::string_view utf8);
  // Any thread: Windows hands these calls to the window thread and waits until applied.
  void fit_client_area(Size size);
  void lower_and_shrink();
  Size client_size() const;
  void present(PixelView surface, Rect changed);
  // Window thread: the cursor over the client area from now on, at once if the pointer is there.
  void set_canvas_cursor(CanvasCursor cursor);
  // Window thread: replaces the hot keys registered before; returns the chords another program
  // holds.
  std::vector<KeyChord> grab_keys(std::span<const KeyChord> chords);
  // Any thread: takes Esc, Up and Down as hot keys while on, or gives them back; waits until
  // applied.
  void take_replay_keys(bool on);

 private:
  void release_keys();
  void register_replay_keys(bool on);
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param);
  LRESULT handle_message(HWND window, UINT message, WPARAM w_param, LPARAM l_param);
  void deliver(const Message& message);
  void deliver_pointer(MessageKind kind, LPARAM l_param);
  void copy_to_screen(HDC target, const RECT& rect) const;
  std::optional<RECT> keep_surface(PixelView surface, Rect changed);

  HINSTANCE instance_;
  std::wstring class_name_;
  MessageSink* sink_;
  AcceleratorTable accelerators_;
  HMENU menu_bar_;
  std::atomic<HWND> window_{nullptr};
  int hot_keys_ = 0;          // registered with the identifiers 1..hot_keys_
  bool replay_keys_ = false;  // Esc, Up and Down registered with kReplayKeyIds
  HCURSOR eraser_cursor_ = nullptr;
  bool eraser_shown_ = false;
  std::atomic<bool> paint_requested_{false};
  std::mutex title_mutex_;
  std::wstring pending_title_;

  HDC surface_context_ = nullptr;
  HBITMAP surface_bitmap_ = nullptr;
  std::uint32_t* surface_bits_ = nullptr;
  int surface_width_ = 0;
  int surface_height_ = 0;
};

}  // namespace sorami::win32
