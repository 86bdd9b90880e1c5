// The one lock that guards the model between the window thread and the hotkey monitor. The
// window thread holds it for a whole message, and a message that arrives re-entrantly runs
// under the hold already taken; every modal dialog lets go of it for as long as it is open,
// so the monitor never waits on a person.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace sorami {

class ModelLock {
 public:
  void lock();
  void unlock();
  bool held_by_this_thread() const;

  // Held by the window thread for one message; a nested message on the same thread adds
  // nothing.
  class MessageHold {
   public:
    explicit MessageHold(ModelLock& lock);
    ~MessageHold();
    MessageHold(const MessageHold&) = delete;
    MessageHold& operator=(const MessageHold&) = delete;

   private:
    ModelLock& lock_;
    bool taken_;
  };

  // Lets go of this thread's hold for a span that must not keep the other thread waiting (a
  // modal dialog, a replay), and takes it back after.
  class Release {
   public:
    explicit Release(ModelLock& lock);
    ~Release();
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;

   private:
    ModelLock& lock_;
    bool released_;
  };

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> holder_{};
};

}  // namespace sorami
