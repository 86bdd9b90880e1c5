// Calls that another thread hands to the GUI thread, the way the design's platform calls act
// on a window owned by another thread: posted ones return at once, blocking ones wait until
// the GUI thread has run them. On the GUI thread itself a call runs at once.
//
// The tasks travel through the backends' call queue under a std::mutex, and the GUI thread's
// event loop is only woken (an eventfd behind a QSocketNotifier): no task crosses threads inside
// Qt.
// While the window is gone (before it is made, after it is destroyed) every call from another
// thread returns at once without running: nothing can then wait on a window that will never
// answer.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "platform/posix/call_queue.h"

class QSocketNotifier;

namespace sorami::qt {

class GuiThreadCalls {
 public:
  // Tells a blocking call's caller that its task has finished; may be called later, from
  // another event of the GUI thread.
  using Done = posix::CallQueue::Done;

  // On the GUI thread, which it takes as the thread of the calling constructor.
  GuiThreadCalls();
  ~GuiThreadCalls();
  GuiThreadCalls(const GuiThreadCalls&) = delete;
  GuiThreadCalls& operator=(const GuiThreadCalls&) = delete;

  bool on_gui_thread() const { return std::this_thread::get_id() == gui_thread_; }

  // The window exists: calls from other threads are taken from now on.
  void open() { queue_.open(); }
  // The window is gone: queued tasks are dropped, waiting callers return, new ones are refused.
  void close() { queue_.close(); }

  // Runs the task now on the GUI thread, else queues it and returns at once; false when it
  // was dropped.
  bool post(std::function<void()> task);
  // Runs the task now on the GUI thread, else waits until the GUI thread has run it; false
  // when the window went away first.
  bool call(std::function<void()> task);
  // Like call, for a task that finishes when it calls its Done, perhaps from a later event:
  // the caller waits for that. On the GUI thread the task runs at once and is not awaited.
  bool call_until_done(std::function<void(Done)> task);

 private:
  void wake();

  const std::thread::id gui_thread_;
  int wake_fd_ = -1;
  posix::CallQueue queue_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace sorami::qt
