// Calls that another thread hands to the window thread, run there in the order they came, the
// way a desktop backend marshals them through its event queue: posted ones return at once,
// blocking ones wait until the window thread has run them.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace sorami {

class MarshalQueue {
 public:
  // Queues the task and returns at once; false (dropped) once the queue is closed.
  bool post(std::function<void()> task);
  // Queues the task and waits until the window thread has run it; false (not run) when the
  // queue is closed before the task started.
  bool call(std::function<void()> task);

  // Window thread: runs the tasks queued now, not those they queue in turn.
  void run_pending();
  // Window thread: waits until a task is queued or wake() is called.
  void wait_for_work();
  void wake();

  // The window is gone: queued tasks are dropped, waiting callers return, new tasks are
  // refused. A task already running finishes and its caller gets its result.
  void close();

 private:
  struct Task {
    std::function<void()> run;
    bool started = false;
    bool finished = false;
  };

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Task>> queue_;
  bool closed_ = false;
  bool woken_ = false;
};

}  // namespace sorami
