// The GUI thread's queue of marshalled calls, woken through an eventfd.
#include "platform/qt/gui_thread_calls.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace sorami::qt {

GuiThreadCalls::GuiThreadCalls()
    : gui_thread_(std::this_thread::get_id()), wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (wake_fd_ < 0) throw std::runtime_error("no eventfd for the GUI thread's calls");
  notifier_ = std::make_unique<QSocketNotifier>(wake_fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    std::uint64_t count = 0;
    while (read(wake_fd_, &count, sizeof count) > 0) {
    }
    run_pending();
  });
}

GuiThreadCalls::~GuiThreadCalls() {
  close();
  notifier_.reset();
  ::close(wake_fd_);
}

void GuiThreadCalls::open() {
  const std::lock_guard hold(mutex_);
  open_ = true;
}

void GuiThreadCalls::close() {
  {
    const std::lock_guard hold(mutex_);
    open_ = false;
    queue_.clear();
  }
  changed_.notify_all();
}

void GuiThreadCalls::wake() {
  const std::uint64_t one = 1;
  // A full counter already wakes the loop; nothing is lost when the write fails.
  [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

bool GuiThreadCalls::post(std::function<void()> task) {
  if (on_gui_thread()) {
    task();
    return true;
  }
  {
    const std::lock_guard hold(mutex_);
    if (!open_) return false;
    queue_.push_back(std::move(task));
  }
  wake();
  return true;
}

bool GuiThreadCalls::call(std::function<void()> task) {
  if (on_gui_thread()) {
    task();
    return true;
  }
  return call_until_done([task = std::move(task)](const Done& done) {
    task();
    done();
  });
}

bool GuiThreadCalls::call_until_done(std::function<void(Done)> task) {
  if (on_gui_thread()) {
    task([] {});
    return true;
  }
  const auto completion = std::make_shared<Completion>();
  Done done = [this, completion] {
    {
      const std::lock_guard hold(mutex_);
      completion->done = true;
    }
    changed_.notify_all();
  };
  if (!post([task = std::move(task), done = std::move(done)] { task(done); })) return false;
  std::unique_lock hold(mutex_);
  changed_.wait(hold, [&] { return completion->done || !open_; });
  return completion->done;
}

// The tasks queued now; those they queue in turn wait for the next wake.
void GuiThreadCalls::run_pending() {
  std::deque<std::function<void()>> batch;
  {
    const std::lock_guard hold(mutex_);
    batch.swap(queue_);
  }
  for (auto& task : batch) {
    {
      const std::lock_guard hold(mutex_);
      if (!open_) return;  // a task of this batch closed the window: the rest are dropped
    }
    task();
  }
}

}  // namespace sorami::qt
