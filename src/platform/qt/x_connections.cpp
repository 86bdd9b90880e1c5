// Per-thread X connections and the waits on the server.
#include "platform/qt/x_connections.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <utility>

#include "platform/posix/clock.h"

namespace sorami::qt {

XConnections::~XConnections() {
  for (const auto& [thread, display] : connections_) {
    if (display) XCloseDisplay(display);
  }
}

_XDisplay* XConnections::for_this_thread() {
  if (server_lost()) return nullptr;
  const std::thread::id self = std::this_thread::get_id();
  const std::lock_guard hold(mutex_);
  for (const auto& [thread, display] : connections_) {
    if (thread == self) return display;
  }
  // A failed open is kept too, so that a missing display is not asked for at every poll.
  Display* display = XOpenDisplay(nullptr);
  if (display) watch(display);
  connections_.emplace_back(self, display);
  return display;
}

namespace {

// Xlib's default I/O error handler exits before the connection's exit handler is reached; this
// one only lets it be reached. Xlib keeps one for the process, the same for every connection.
int reach_the_exit_handler(Display*) {
  return 0;
}

}  // namespace

void XConnections::watch(_XDisplay* display) {
  XSetIOErrorHandler(&reach_the_exit_handler);
  XSetIOErrorExitHandler(display, &XConnections::lost, this);
}

// Returning, rather than exiting, leaves the connection marked broken.
void XConnections::lost(_XDisplay*, void* self) {
  auto* connections = static_cast<XConnections*>(self);
  if (connections->lost_.exchange(true)) return;
  std::fputs("Sorami: the connection to the X server is lost; closing.\n", stderr);
  if (connections->on_lost_) connections->on_lost_();
}

void round_trip(_XDisplay* display) {
  if (display) XSync(display, False);
}

bool wait_for_window_size(_XDisplay* display, unsigned long window, int width, int height,
                          int timeout_ms) {
  if (!display || !window) return false;
  const std::uint64_t deadline = posix::monotonic_ms() + static_cast<std::uint64_t>(timeout_ms);
  for (;;) {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (XGetGeometry(display, window, &root, &x, &y, &w, &h, &border, &depth) &&
        static_cast<int>(w) == width && static_cast<int>(h) == height) {
      return true;
    }
    if (posix::monotonic_ms() >= deadline) return false;
    posix::sleep_ms(1);
  }
}

}  // namespace sorami::qt
