/*
 * Drives Qt's event loop for the tests and brings up the main window they act on. One wait handles
 * pending events itself between checks, the other runs the platform's own loop and polls from a
 * timer. The window fixture uses the first to hold each test back until its window is exposed,
 * active and painted.
 */
#include "qt_test_support.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <thread>

#include "commands/menu_bar.h"

namespace sorami::test {

// Events are handled before the first check, so even a timeout of 0 gives one full turn.
bool wait_until(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool run_loop_until(QtPlatform& platform, const std::function<bool()>& tick, int timeout_ms) {
  bool finished = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // The timer can fire again before the loop has ended; the flag keeps tick() from being called
    // after it said it was done.
    if (!finished && tick()) {
      finished = true;
      platform.end_event_loop(0);
    }
  });
  timer.start(1);
  QTimer::singleShot(timeout_ms, [&] { platform.end_event_loop(1); });
  platform.run_event_loop();
  return finished;
}

WindowTest::WindowTest() {
  WindowDescription description = test_window(&sink, menu_bar(Language::Japanese));
  const Accelerator accelerators[] = {{true, U'/', cmd::kAbout}, {true, U'?', cmd::kAbout}};
  description.accelerators = accelerators;
  description.class_name = "SORAMI";
  EXPECT_TRUE(platform.create_main_window(description));
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* main = dynamic_cast<qt::MainWindow*>(widget)) window_ = main;
  }
  // Throws because a constructor cannot use gtest's ASSERT macros, and a test without its window
  // must not go on.
  if (!window_) throw std::runtime_error("no main window");
  const bool ready = wait_until([&] {
    return window_->windowHandle() && window_->windowHandle()->isExposed() &&
           window_->isActiveWindow() && !received(MessageKind::Paint).empty();
  });
  if (!ready) throw std::runtime_error("the main window was not shown, active and painted");
  // Drops the messages of the window's creation and first paint, so a test sees only what it
  // causes.
  sink.messages.clear();
}

QPoint WindowTest::canvas_origin() {
  return window_->canvas().mapToGlobal(QPoint(0, 0));
}

std::vector<Message> WindowTest::received(MessageKind kind) const {
  std::vector<Message> found;
  for (const Message& message : sink.messages) {
    if (message.kind == kind) found.push_back(message);
  }
  return found;
}

}  // namespace sorami::test
