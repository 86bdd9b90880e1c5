// The real clock and its deadline sleeps: only "never early" is asserted, never an upper bound.
#include "platform/posix/clock.h"

#include <gtest/gtest.h>

namespace sorami::posix {
namespace {

TEST(PosixClock, SleepUntilNeverReturnsBeforeTheDeadline) {
  const std::uint64_t start = monotonic_ms();
  for (std::uint64_t k = 1; k <= 3; ++k) {
    const std::uint64_t deadline = start + 2 * k;
    sleep_until_ms(deadline);
    EXPECT_GE(monotonic_ms(), deadline) << "deadline " << k;
  }
  sleep_until_ms(start);  // already past: returns at once
  sleep_until_ms(0);
}

TEST(PosixClock, SleepLastsAtLeastTheWholeMilliseconds) {
  // Started anywhere inside millisecond `start`, 3 ms later the clock reads start + 3 or more.
  const std::uint64_t start = monotonic_ms();
  sleep_ms(3);
  EXPECT_GE(monotonic_ms(), start + 3);
}

TEST(PosixClock, TickCountIsTheClocksLowBits) {
  const std::uint64_t before = monotonic_ms();
  const std::uint32_t tick = tick_count_ms();
  const std::uint64_t after = monotonic_ms();
  EXPECT_LE(static_cast<std::uint32_t>(tick - static_cast<std::uint32_t>(before)), after - before);
}

}  // namespace
}  // namespace sorami::posix
