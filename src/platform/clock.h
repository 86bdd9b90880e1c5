// Time as the system keeps it: the clocks, sleeping, the fine timer of a replay and the
// monitor thread's priority.
#pragma once

#include <cstdint>

namespace sorami {

class Clock {
 public:
  virtual ~Clock() = default;

  // Milliseconds since the system started, wrapping at 32 bits (the recorder's stamps). Any.
  virtual std::uint32_t tick_count() = 0;
  // A monotonic millisecond clock for pacing, never wrapping. Any.
  virtual std::uint64_t clock_ms() = 0;
  // Sleeps for at least the given milliseconds. Any.
  virtual void sleep_ms(std::uint32_t ms) = 0;
  // Sleeps until clock_ms() has reached the deadline; returns at once if it has. Any.
  virtual void sleep_until_ms(std::uint64_t deadline_ms) = 0;
  // The duration of a replay: a fine timer resolution where the system needs asking, and
  // whatever the backend keeps up only meanwhile (the pointer watched without asking the
  // server at each read). Any.
  virtual void begin_fine_timer() = 0;
  virtual void end_fine_timer() = 0;
  // Raises the calling thread's scheduling priority as far as the system allows; a refusal
  // leaves it as it was. Monitor (called by the thread on itself).
  virtual void raise_current_thread_priority() = 0;
};

}  // namespace sorami
