// The replay's progress in the window title and on the overlay: the shrunken window shows
// nothing else of a running replay, so both tell how far it is and how long it still takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drawout/replay_overlay.h"

namespace sorami {

class Platform;

// The title and the overlay are rewritten at most this often (the calls are posted).
inline constexpr std::uint64_t kTitleIntervalMs = 250;

struct ReplayProgress {
  std::int64_t total_steps = 0;
  std::int64_t done_steps = 0;
  std::uint64_t next_title_ms = 0;
  std::int64_t hold_ms_left = 0;  // what the frame holds still to come add to the steps
  int layer = 0;                  // the layer being replayed
  ReplayOverlay overlay;
};

// The share of the steps done, 0..100 (100 when there are none).
std::int64_t percent_done(std::int64_t done, std::int64_t total);
// Milliseconds of the steps left at the wait and of the frame holds still to come; whole
// seconds of it, rounded up, as the title and the overlay show them.
std::int64_t ms_left(const ReplayProgress& progress, std::int32_t wait_ms);
std::int64_t seconds_left(const ReplayProgress& progress, std::int32_t wait_ms);

// Paced steps of a pen-down move: one per whole pixel of the longer axis when subdividing
// (at least one), else one midpoint and the point.
std::int64_t pen_down_steps(double dx, double dy, bool subdivide);

// "Sorami 42% 3:10": the share of steps done and the time left at the current wait.
std::string progress_title(std::string_view base, std::int64_t done, std::int64_t total,
                           std::int64_t ms_left);

// Counts one step, which waited hold_extra_ms longer than the wait for a frame hold, and
// rewrites the title and the overlay when they are due. The engine calls it after every paced
// step with the wait in force.
void note_replay_step(Platform& platform, ReplayProgress& progress, std::string_view base,
                      std::int32_t wait_ms, std::int64_t hold_extra_ms);

}  // namespace sorami
