// Platform's overlay on Windows: the panel of text and the preview's outline, two popup windows
// of our own that are always on top and can never be clicked or activated
// (WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_NOACTIVATE, and a tool window, so
// no taskbar button). Made on the window thread with the main window; the monitor hands a view
// over under a mutex and posts a message, so it never waits. The outline window's background is
// its colour key, so only its lines cover the windows below.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/overlay.h"
#include "platform/shown_text.h"

namespace sorami::win32 {

class Overlay {
 public:
  // The windows' titles in the language.
  Overlay(HINSTANCE instance, Language language);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // Any thread; posted, returns at once.
  void show(const OverlayView& view);
  void hide();

 private:
  struct Pending {
    bool shown = false;
    std::wstring text;
    ScreenCorner corner = ScreenCorner::BottomRight;
    Rect area;
    bool warning = false;
    std::vector<ScreenLine> outline;
  };

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param);
  void apply();
  void place_panel();
  void place_outline();
  void paint_panel(HDC target);
  void paint_outline(HDC target);

  HINSTANCE instance_;
  HWND panel_ = nullptr;
  HWND outline_ = nullptr;
  HFONT font_ = nullptr;
  std::mutex mutex_;
  Pending pending_;  // under the mutex
  Pending current_;  // the window thread's own
  POINT outline_origin_{};
};

}  // namespace sorami::win32
