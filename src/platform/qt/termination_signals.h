// SIGHUP, SIGINT, SIGQUIT, SIGTERM and every other catchable signal that would end the process
// as an orderly close: blocked from the start (every thread made afterwards
// inherits the mask) and read from a signalfd on the event loop, so that the shell closes its
// window, stops a replay with the button up and ends as when the user quits, instead of dying
// with the button held.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace sorami::qt {

class TerminationSignals {
 public:
  // Blocks the signals for the calling thread; make it before any other thread.
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Once the application exists: on_signal runs on the event loop at each signal.
  void watch(std::function<void()> on_signal);

 private:
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace sorami::qt
