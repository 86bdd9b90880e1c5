// The performance counter, Sleep towards a deadline, the multimedia timer's resolution.
#include "platform/win32/clock.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

namespace sorami::win32 {
namespace {

constexpr UINT kFinePeriodMs = 1;
// Windows 10 1803 and later; older systems refuse it and Sleep is used.
constexpr DWORD kHighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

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

// A high-resolution waitable timer keeps its precision where Windows 11 no longer honours
// timeBeginPeriod (a process whose windows are all hidden or minimised, as the shrunk main
// window is); Sleep where the system has none.
void wait_ms(std::uint64_t ms) {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  LARGE_INTEGER due{};
  due.QuadPart = -static_cast<LONGLONG>(ms) * 10'000;  // relative, in 100 ns
  if (!timer || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    if (timer) CloseHandle(timer);
    Sleep(static_cast<DWORD>(ms));
    return;
  }
  WaitForSingleObject(timer, INFINITE);
  CloseHandle(timer);
}

// The wait may end a little early or late; the counter decides when it is over, and the last
// stretch is waited in whole milliseconds rounded up.
void sleep_until_counter(std::uint64_t deadline) {
  const std::uint64_t frequency = counter_frequency();
  for (std::uint64_t now = counter_now(); now < deadline; now = counter_now()) {
    wait_ms(((deadline - now) * 1000u + frequency - 1) / frequency);
  }
}

// Throttled, Windows may stretch a background process's timers whatever it asked for.
void set_power_throttling(bool allowed) {
  PROCESS_POWER_THROTTLING_STATE state{};
  state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
  state.ControlMask = allowed ? 0
                              : PROCESS_POWER_THROTTLING_EXECUTION_SPEED |
                                    PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
  state.StateMask = 0;
  SetProcessInformation(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof state);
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
    wait_ms(deadline_ms - now);
  }
}

void begin_fine_timer() {
  timeBeginPeriod(kFinePeriodMs);
  set_power_throttling(false);
}

void end_fine_timer() {
  set_power_throttling(true);
  timeEndPeriod(kFinePeriodMs);
}

void raise_current_thread_priority() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
}

}  // namespace sorami::win32
