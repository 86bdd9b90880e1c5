/*
 * Carries tasks to the thread that calls run_pending, with one mutex guarding the queue, its flags
 * and each task's state. post, call and call_until_done all go through queue(); the blocking two
 * then sleep on changed_ until their task finishes or the queue closes. Callers and the window
 * thread share that condition variable, so signals use notify_all: notify_one could wake the wrong
 * waiter.
 */
#include "platform/posix/call_queue.h"

#include <utility>

namespace sorami::posix {

CallQueue::CallQueue(Start start, std::function<void()> on_queued)
    : closed_(start == Start::Closed), on_queued_(std::move(on_queued)) {}

void CallQueue::open() {
  const std::lock_guard hold(mutex_);
  closed_ = false;
}

void CallQueue::close() {
  {
    const std::lock_guard hold(mutex_);
    closed_ = true;
    queue_.clear();
  }
  changed_.notify_all();
}

bool CallQueue::queue(const std::shared_ptr<Task>& task) {
  {
    const std::lock_guard hold(mutex_);
    if (closed_) return false;
    queue_.push_back(task);
  }
  changed_.notify_all();
  if (on_queued_) on_queued_();
  return true;
}

bool CallQueue::post(std::function<void()> task) {
  return queue(std::make_shared<Task>(Task{[task = std::move(task)](const Done& done) {
    task();
    done();
  }}));
}

bool CallQueue::call(std::function<void()> task) {
  return call_until_done([task = std::move(task)](const Done& done) {
    task();
    done();
  });
}

bool CallQueue::call_until_done(std::function<void(Done)> task) {
  const auto queued = std::make_shared<Task>(Task{std::move(task)});
  if (!queue(queued)) return false;
  std::unique_lock hold(mutex_);
  // A close() during the task's body does not release the caller yet, as the body may still use
  // the caller's locals.
  changed_.wait(hold, [&] { return queued->finished || (closed_ && !queued->running); });
  return queued->finished;
}

void CallQueue::run_pending() {
  std::unique_lock hold(mutex_);
  std::deque<std::shared_ptr<Task>> batch;
  batch.swap(queue_);
  for (const auto& task : batch) {
    if (closed_) break;  // a task of this batch closed the queue: the rest are dropped
    task->running = true;
    // Unlocked so that the task can itself post or close the queue without deadlocking on mutex_.
    hold.unlock();
    // Done holds its task weakly: one called after its caller has left (the queue closed
    // meanwhile) changes nothing.
    task->run([this, weak = std::weak_ptr<Task>(task)] {
      if (const auto finished = weak.lock()) {
        {
          const std::lock_guard finishing(mutex_);
          finished->finished = true;
        }
        changed_.notify_all();
      }
    });
    hold.lock();
    task->running = false;
    // If the queue closed during the body and Done was not called, the caller can return only now.
    changed_.notify_all();
  }
}

void CallQueue::wait_for_work() {
  std::unique_lock hold(mutex_);
  changed_.wait(hold, [&] { return (!closed_ && !queue_.empty()) || woken_; });
  woken_ = false;
}

void CallQueue::wake() {
  {
    const std::lock_guard hold(mutex_);
    // The flag stays set until a wait consumes it, so a wake that comes before the wait is not
    // lost.
    woken_ = true;
  }
  changed_.notify_all();
}

}  // namespace sorami::posix
