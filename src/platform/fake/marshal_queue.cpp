// The fake's stand-in for a backend's cross-thread event queue.
#include "platform/fake/marshal_queue.h"

#include <utility>

namespace sorami {

bool MarshalQueue::post(std::function<void()> task) {
  const std::lock_guard hold(mutex_);
  if (closed_) return false;
  queue_.push_back(std::make_shared<Task>(Task{std::move(task)}));
  changed_.notify_all();
  return true;
}

bool MarshalQueue::call(std::function<void()> task) {
  std::unique_lock hold(mutex_);
  if (closed_) return false;
  // Ownership is shared with the queue, so the flags stay readable here after run_pending or close
  // has let go of the task.
  const auto queued = std::make_shared<Task>(Task{std::move(task)});
  queue_.push_back(queued);
  changed_.notify_all();
  // Once the task has started, closing the queue does not release the caller, because the task may
  // still be using the caller's locals.
  changed_.wait(hold, [&] { return queued->finished || (closed_ && !queued->started); });
  return queued->finished;
}

void MarshalQueue::run_pending() {
  std::unique_lock hold(mutex_);
  std::deque<std::shared_ptr<Task>> batch;
  batch.swap(queue_);
  for (const auto& task : batch) {
    if (closed_) break;  // a task of this batch closed the queue: the rest are dropped
    task->started = true;
    // The lock is released while the task runs, so the task can post more work or close the queue.
    hold.unlock();
    task->run();
    hold.lock();
    task->finished = true;
    changed_.notify_all();
  }
}

void MarshalQueue::wait_for_work() {
  std::unique_lock hold(mutex_);
  // After close only wake() ends this wait.
  changed_.wait(hold, [&] { return (!closed_ && !queue_.empty()) || woken_; });
  woken_ = false;
}

void MarshalQueue::wake() {
  const std::lock_guard hold(mutex_);
  woken_ = true;
  changed_.notify_all();
}

void MarshalQueue::close() {
  const std::lock_guard hold(mutex_);
  closed_ = true;
  queue_.clear();
  changed_.notify_all();
}

}  // namespace sorami
