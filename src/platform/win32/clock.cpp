// The performance counter, Sleep towards a deadline, the multimedia timer's resolution.
#include "platform/win32/clock.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

namespace sorami::win32 {
namespace {

constexpr UINT kFinePeriodMs = 1;

std::uint64_t counter_now() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<std::uint64_t>(now.QuadPart);
}

std::uint64_t counter_frequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return static_cast<std::uint64_t>(frequency.QuadPart);
}

// Sleep may wake a little early or late; the counter decides when the wait is over, and the
// last stretch is waited in whole milliseconds rounded up.
void sleep_until_counter(std::uint64_t deadline) {
  const std::uint64_t frequency = counter_frequency();
  for (std::uint64_t now = counter_now(); now < deadline; now = counter_now()) {
    const std::uint64_t remaining_ms = ((deadline - now) * 1000u + frequency - 1) / frequency;
    Sleep(static_cast<DWORD>(remaining_ms));
  }
}

}  // namespace

std::uint32_t tick_count_ms() {
  return GetTickCount();
}

// Split so that the product never overflows, whatever the counter's frequency.
std::uint64_t monotonic_ms() {
  const std::uint64_t counts = counter_now();
  const std::uint64_t frequency = counter_frequency();
  return counts / frequency * 1000u + counts % frequency * 1000u / frequency;
}

// From the counter itself, not from monotonic_ms(): a deadline built on a truncated
// millisecond would fall up to a millisecond short.
void sleep_ms(std::uint32_t ms) {
  const std::uint64_t frequency = counter_frequency();
  sleep_until_counter(counter_now() + (std::uint64_t{ms} * frequency + 999u) / 1000u);
}

void sleep_until_ms(std::uint64_t deadline_ms) {
  while (true) {
    const std::uint64_t now = monotonic_ms();
    if (now >= deadline_ms) return;
    Sleep(static_cast<DWORD>(deadline_ms - now));
  }
}

void begin_fine_timer() {
  timeBeginPeriod(kFinePeriodMs);
}

void end_fine_timer() {
  timeEndPeriod(kFinePeriodMs);
}

void raise_current_thread_priority() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
}

}  // namespace sorami::win32
