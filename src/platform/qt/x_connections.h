// One X connection for each thread that asks the X server about the keyboard and the pointer
// or sends it events: an Xlib connection may be used by one thread only, so the monitor and
// the window thread never share one.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace sorami::qt {

class XConnections {
 public:
  // on_lost runs once, on the thread that noticed, when the server has gone away.
  explicit XConnections(std::function<void()> on_lost) : on_lost_(std::move(on_lost)) {}
  ~XConnections();  // closes every connection
  XConnections(const XConnections&) = delete;
  XConnections& operator=(const XConnections&) = delete;

  // The calling thread's connection to the display of $DISPLAY, opened at its first call;
  // nullptr when the display cannot be opened, and once the server has gone away.
  _XDisplay* for_this_thread();

  // Xlib's default end of a lost connection exits the process from whichever thread noticed,
  // racing the others: every connection of ours instead marks the server lost, says so once
  // and runs on_lost, and Xlib's calls on it return without effect from then on.
  void watch(_XDisplay* display);
  bool server_lost() const { return lost_.load(std::memory_order_relaxed); }

 private:
  static void lost(_XDisplay* display, void* self);

  std::mutex mutex_;
  std::vector<std::pair<std::thread::id, _XDisplay*>> connections_;
  std::atomic<bool> lost_{false};
  const std::function<void()> on_lost_;
};

// Waits until the X server has handled every request sent on the connection so far.
void round_trip(_XDisplay* display);

// Waits, at most timeout_ms, until the window has the size (a window manager may apply a
// request a moment later than the server receives it); false when it did not come.
bool wait_for_window_size(_XDisplay* display, unsigned long window, int width, int height,
                          int timeout_ms);

}  // namespace sorami::qt
