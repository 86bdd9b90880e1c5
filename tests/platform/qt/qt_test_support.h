// What the Qt backend's tests share: the platform on the test's X display, waits that turn
// Qt's event loop meanwhile, and a shown main window with the real menu bar.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_platform.h"
#include "recording_sink.h"
#include "x_client.h"

namespace sorami::test {

// Turns the event loop until done() holds or timeout_ms has passed; whether done() held.
bool wait_until(const std::function<bool()>& done, int timeout_ms = 3000);

// Runs the platform's event loop, calling tick() about every millisecond, until tick() says
// it is done (it then ends the loop) or timeout_ms has passed; whether it said so.
bool run_loop_until(QtPlatform& platform, const std::function<bool()>& tick, int timeout_ms = 5000);

// main's arguments, as QApplication keeps them.
struct QtArguments {
  int argc = 1;
  char name[17] = "platform_qt_test";
  char* argv[2] = {name, nullptr};
};

class PlatformTest : public ::testing::Test {
 protected:
  QtArguments arguments;
  QtPlatform platform{arguments.argc, arguments.argv};
  XClient x;
};

// The main window of the real menu table, shown, exposed, active and painted once.
class WindowTest : public PlatformTest {
 protected:
  WindowTest();

  qt::MainWindow& window() { return *window_; }
  // The client area's top-left corner on the screen.
  QPoint canvas_origin();
  // Messages of the kind received so far.
  std::vector<Message> received(MessageKind kind) const;

  RecordingSink sink;

 private:
  qt::MainWindow* window_ = nullptr;
};

// The raw-event thread sees an event a moment after the server handled it; a busy machine may
// take a while.
inline bool soon(const std::function<bool()>& condition) {
  for (int i = 0; i < 3000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace sorami::test
