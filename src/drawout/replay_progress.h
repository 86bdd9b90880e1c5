// The replay's progress in the window title: the shrunken window is all the user sees of a
// running replay, so its title tells how far it is and how long it still takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace sorami {

struct ReplaySnapshot;

// The title is rewritten at most this often (the call is posted to the window thread).
inline constexpr std::uint64_t kTitleIntervalMs = 250;

struct ReplayProgress {
  std::int64_t total_steps = 0;
  std::int64_t done_steps = 0;
  std::uint64_t next_title_ms = 0;
  std::int64_t hold_ms_left = 0;  // what the frame holds still to come add to the steps
};

// Paced steps of a pen-down move: one per whole pixel of the longer axis when subdividing
// (at least one), else one midpoint and the point.
std::int64_t pen_down_steps(double dx, double dy, bool subdivide);

// Every paced step a replay of the snapshot from the start position takes.
std::int64_t count_replay_steps(const ReplaySnapshot& snapshot, int start_index, int start_layer,
                                bool subdivide);

// "Sorami 42% 3:10": the share of steps done and the time left at the current wait.
std::string progress_title(std::string_view base, std::int64_t done, std::int64_t total,
                           std::int64_t ms_left);

// Counts one step, which waited hold_extra_ms longer than the wait for a frame hold, and
// rewrites the title when it is due.
void note_replay_step(Platform& platform, ReplayProgress& progress, std::string_view base,
                      std::int32_t wait_ms, std::int64_t hold_extra_ms);

}  // namespace sorami
