// Calls that other threads hand to the window thread, run there in the order they came, the
// way a desktop's event queue carries them: posted ones return at once, blocking ones wait
// until the window thread has run them. Both Linux backends marshal through it; how the window
// thread hears of a new call is theirs (a wait on the queue, or a wake of their event loop).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace sorami::posix {

class CallQueue {
 public:
  // Tells a blocking call's caller that its task has finished; may be called later, from
  // another event of the window thread.
  using Done = std::function<void()>;
  enum class Start { Open, Closed };

  // on_queued runs on the calling thread, outside the queue's lock, after each task is queued.
  explicit CallQueue(Start start = Start::Open, std::function<void()> on_queued = {});

  // The window exists: tasks are taken from now on.
  void open();
  // The window is gone: queued tasks are dropped, new ones are refused, and every waiting
  // caller returns except the one whose task is running now, which finishes first and gets
  // its result.
  void close();

  // Queues the task and returns at once; false (dropped) while the queue is closed.
  bool post(std::function<void()> task);
  // Queues the task and waits until the window thread has run it; false (not run) when the
  // queue closed first.
  bool call(std::function<void()> task);
  // Like call, for a task that finishes when it calls its Done, perhaps from a later event;
  // false when the queue closed before then.
  bool call_until_done(std::function<void(Done)> task);

  // Window thread: runs the tasks queued now, not those they queue in turn.
  void run_pending();
  // Window thread: waits until a task is queued or wake() is called.
  void wait_for_work();
  void wake();

 private:
  struct Task {
    std::function<void(Done)> run;
    bool running = false;  // its body is being run on the window thread
    bool finished = false;
  };
  bool queue(const std::shared_ptr<Task>& task);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Task>> queue_;
  bool closed_ = false;
  bool woken_ = false;
  const std::function<void()> on_queued_;
};

}  // namespace sorami::posix
