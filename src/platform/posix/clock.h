// The system's monotonic clock in whole milliseconds, and sleeps to absolute deadlines on it, so
// that a replay's pace follows the clock and not the time its steps took.
#pragma once

#include <cstdint>

namespace sorami::posix {

// CLOCK_MONOTONIC in whole milliseconds, truncated.
std::uint64_t monotonic_ms();
// The low 32 bits of monotonic_ms(), wrapping like a system tick count.
std::uint32_t tick_count_ms();

// Sleeps at least ms milliseconds, to an absolute deadline on the monotonic clock.
void sleep_ms(std::uint32_t ms);
// Sleeps until monotonic_ms() has reached the deadline; returns at once if it has.
void sleep_until_ms(std::uint64_t deadline_ms);

}  // namespace sorami::posix
