// Time on Windows: the system's tick count for the recorder's stamps, the performance counter
// for the replay's pacing, sleeps to deadlines on it, the fine timer resolution a replay asks
// for, and the monitor's thread priority.
#pragma once

#include <cstdint>

namespace sorami::win32 {

// GetTickCount: milliseconds since the system started, wrapping at 32 bits.
std::uint32_t tick_count_ms();
// The performance counter in whole milliseconds, truncated; never wraps.
std::uint64_t monotonic_ms();

// Sleeps at least ms milliseconds, measured on the performance counter.
void sleep_ms(std::uint32_t ms);
// Sleeps until monotonic_ms() has reached the deadline; returns at once if it has.
void sleep_until_ms(std::uint64_t deadline_ms);

// timeBeginPeriod(1) and timeEndPeriod(1), with the process's power throttling off in between:
// the waits wake to the millisecond in between.
void begin_fine_timer();
void end_fine_timer();

// THREAD_PRIORITY_HIGHEST for the calling thread; a refusal leaves it as it was.
void raise_current_thread_priority();

}  // namespace sorami::win32
