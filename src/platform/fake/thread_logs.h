// A record kept per calling thread and merged in call order when read, so that two threads that
// both record (the beep, the fine timer) never meet on a lock of the fake: a lock there would
// order the threads for ThreadSanitizer as no real backend does, and hide their data races.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace sorami {

template <typename T>
class ThreadLogs {
 public:
  // The calling thread's entry; only that thread writes its own log.
  void append(T value) {
    const std::uint64_t order = next_order_.fetch_add(1, std::memory_order_relaxed);
    own_log().entries.push_back({order, std::move(value)});
  }

  // Every thread's entries in the order they were made. Read once the other recording threads
  // have stopped (joined), or from the only thread that records.
  std::vector<T> merged() const {
    std::vector<const Entry*> all;
    for (const Log& log : logs_) {
      for (const Entry& entry : log.entries) all.push_back(&entry);
    }
    std::sort(all.begin(), all.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });
    std::vector<T> values;
    values.reserve(all.size());
    for (const Entry* entry : all) values.push_back(entry->value);
    return values;
  }

  // The same rule as merged().
  void clear() {
    for (Log& log : logs_) log.entries.clear();
  }

 private:
  static constexpr std::size_t kThreads = 8;

  struct Entry {
    std::uint64_t order = 0;
    T value;
  };
  struct Log {
    std::atomic<std::thread::id> owner{};
    std::vector<Entry> entries;
  };

  Log& own_log() {
    const std::thread::id me = std::this_thread::get_id();
    for (Log& log : logs_) {
      std::thread::id owner = log.owner.load(std::memory_order_relaxed);
      if (owner == me) return log;
      if (owner == std::thread::id{} &&
          log.owner.compare_exchange_strong(owner, me, std::memory_order_relaxed)) {
        return log;
      }
      if (owner == me) return log;
    }
    throw std::length_error("more recording threads than the fake keeps logs for");
  }

  std::atomic<std::uint64_t> next_order_{0};
  std::array<Log, kThreads> logs_;
};

}  // namespace sorami
