/*
 * Counts replayed steps and turns the count, the wait in force and the hold time still to come
 * into a percentage and a time left. note_replay_step drives it after each step. The time is
 * worked out afresh from the wait passed in, so a changed wait shows at the next rewrite.
 */
#include "drawout/replay_progress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "document/saturate.h"
#include "drawout/draw_out.h"
#include "platform/platform.h"

namespace sorami {

std::int64_t pen_down_steps(double dx, double dy, bool subdivide) {
  if (!subdivide) return 2;
  // Widened to 64 bits before abs, because the lowest 32-bit value has no positive counterpart.
  const std::int64_t x = std::abs(std::int64_t{saturate_to_int32(dx)});
  const std::int64_t y = std::abs(std::int64_t{saturate_to_int32(dy)});
  return std::max<std::int64_t>({x, y, 1});
}

std::int64_t percent_done(std::int64_t done, std::int64_t total) {
  return total > 0 ? done * 100 / total : 100;
}

std::int64_t ms_left(const ReplayProgress& progress, std::int32_t wait_ms) {
  const std::int64_t left = std::max<std::int64_t>(progress.total_steps - progress.done_steps, 0);
  // 10 steps left at 20 ms with 150 ms of holds give 350 ms.
  return left * std::max(wait_ms, 0) + std::max<std::int64_t>(progress.hold_ms_left, 0);
}

std::int64_t seconds_left(const ReplayProgress& progress, std::int32_t wait_ms) {
  return (ms_left(progress, wait_ms) + 999) / 1000;
}

std::string progress_title(std::string_view base, std::int64_t done, std::int64_t total,
                           std::int64_t ms_left) {
  const std::int64_t percent = percent_done(done, total);
  // Rounded up, so 1 ms still shows as 0:01; 190 seconds show as 3:10.
  const std::int64_t seconds = (std::max<std::int64_t>(ms_left, 0) + 999) / 1000;
  char text[64];
  std::snprintf(text, sizeof text, " %lld%% %lld:%02lld", static_cast<long long>(percent),
                static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
  return std::string(base) + text;
}

void note_replay_step(Platform& platform, ReplayProgress& progress, std::string_view base,
                      std::int32_t wait_ms, std::int64_t hold_extra_ms) {
  ++progress.done_steps;
  progress.hold_ms_left = std::max<std::int64_t>(progress.hold_ms_left - hold_extra_ms, 0);
  const std::uint64_t now = platform.clock_ms();
  // The counters above are already updated, so a step that skips the rewrite is still counted.
  if (now < progress.next_title_ms) return;
  progress.next_title_ms = now + kTitleIntervalMs;
  platform.set_title(
      progress_title(base, progress.done_steps, progress.total_steps, ms_left(progress, wait_ms)));
  show_running_overlay(platform, progress, wait_ms);
}

}  // namespace sorami
