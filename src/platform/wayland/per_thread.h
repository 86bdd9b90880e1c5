// What each thread keeps of its own on its own Wayland connection (an injector's device): made
// on the thread's first call, found again on its later ones, and never moved, so that a thread
// uses its own without the lock while another thread adds its.
#pragma once

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace sorami::wayland {

template <class Own>
class PerThread {
 public:
  // The calling thread's own, made by make() on its first call.
  template <class Make>
  Own& mine(Make&& make) {
    const std::thread::id me = std::this_thread::get_id();
    const std::lock_guard hold(mutex_);
    for (Entry& entry : entries_) {
      if (entry.thread == me) return entry.own;
    }
    return entries_.emplace_back(Entry{me, std::forward<Make>(make)()}).own;
  }

  // Every thread's, for their owner's destructor, when no thread uses them any more.
  template <class Visit>
  void each(Visit&& visit) {
    const std::lock_guard hold(mutex_);
    for (Entry& entry : entries_) visit(entry.own);
  }

 private:
  struct Entry {
    std::thread::id thread;
    Own own;
  };
  std::mutex mutex_;           // the list, not what it holds: each is its own thread's
  std::deque<Entry> entries_;  // what one thread holds stays put while another's is added
};

}  // namespace sorami::wayland
