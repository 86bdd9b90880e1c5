// One X connection for each thread that asks the X server about the keyboard and the pointer
// or sends it events: an Xlib connection may be used by one thread only, so the monitor and
// the window thread never share one.
#pragma once

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace sorami::qt {

class XConnections {
 public:
  XConnections() = default;
  ~XConnections();  // closes every connection
  XConnections(const XConnections&) = delete;
  XConnections& operator=(const XConnections&) = delete;

  // The calling thread's connection to the display of $DISPLAY, opened at its first call;
  // nullptr when the display cannot be opened.
  _XDisplay* for_this_thread();

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::thread::id, _XDisplay*>> connections_;
};

// The default screen's width and height in pixels; 0 x 0 without a connection.
std::pair<int, int> screen_size_of(_XDisplay* display);

// Waits until the X server has handled every request sent on the connection so far.
void round_trip(_XDisplay* display);

// Waits, at most timeout_ms, until the window has the size (a window manager may apply a
// request a moment later than the server receives it); false when it did not come.
bool wait_for_window_size(_XDisplay* display, unsigned long window, int width, int height,
                          int timeout_ms);

}  // namespace sorami::qt
