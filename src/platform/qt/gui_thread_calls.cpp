// The GUI thread's end of the call queue: woken through an eventfd, on the thread itself at once.
#include "platform/qt/gui_thread_calls.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace sorami::qt {

GuiThreadCalls::GuiThreadCalls()
    : gui_thread_(std::this_thread::get_id()),
      wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      queue_(posix::CallQueue::Start::Closed, [this] { wake(); }) {
  if (wake_fd_ < 0) throw std::runtime_error("no eventfd for the GUI thread's calls");
  notifier_ = std::make_unique<QSocketNotifier>(wake_fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    std::uint64_t count = 0;
    while (read(wake_fd_, &count, sizeof count) > 0) {
    }
    queue_.run_pending();
  });
}

GuiThreadCalls::~GuiThreadCalls() {
  close();
  notifier_.reset();
  ::close(wake_fd_);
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
  return queue_.post(std::move(task));
}

bool GuiThreadCalls::call(std::function<void()> task) {
  if (on_gui_thread()) {
    task();
    return true;
  }
  return queue_.call(std::move(task));
}

bool GuiThreadCalls::call_until_done(std::function<void(Done)> task) {
  if (on_gui_thread()) {
    task([] {});
    return true;
  }
  return queue_.call_until_done(std::move(task));
}

}  // namespace sorami::qt
