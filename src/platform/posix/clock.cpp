// Millisecond clock and deadline sleeps on CLOCK_MONOTONIC.
#include "platform/posix/clock.h"

#include <cerrno>
#include <ctime>

namespace sorami::posix {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;

timespec now_timespec() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

// Sleeps until the absolute time on the monotonic clock; a signal only interrupts the wait,
// it never shortens it.
void sleep_until(const timespec& deadline) {
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

}  // namespace

std::uint64_t monotonic_ms() {
  const timespec now = now_timespec();
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec / kNanosecondsPerMillisecond);
}

std::uint32_t tick_count_ms() {
  return static_cast<std::uint32_t>(monotonic_ms());
}

// From the clock's own nanoseconds, not from monotonic_ms(): a deadline built on a truncated
// millisecond would fall up to a millisecond short.
void sleep_ms(std::uint32_t ms) {
  timespec deadline = now_timespec();
  const std::int64_t nanoseconds = deadline.tv_nsec + std::int64_t{ms} * kNanosecondsPerMillisecond;
  deadline.tv_sec += static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
  deadline.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
  sleep_until(deadline);
}

// The deadline's millisecond begins at deadline_ms * 1e6 ns; waking at or after it, the clock
// reads at least deadline_ms.
void sleep_until_ms(std::uint64_t deadline_ms) {
  timespec deadline{};
  deadline.tv_sec = static_cast<time_t>(deadline_ms / 1000u);
  deadline.tv_nsec = static_cast<long>((deadline_ms % 1000u) * kNanosecondsPerMillisecond);
  sleep_until(deadline);
}

}  // namespace sorami::posix
