// Where a replay holds still for a target frame. Many targets draw once per display frame and
// keep only the pointer's last position in each: faster than a frame, they cut corners and
// merge short strokes. So the replay stays at every press, every release, every stroke's end
// and every vertex where the direction turns by more than a small angle, for at least one
// frame; straight runs and gentle curves keep the chosen speed.
#pragma once

#include <cstdint>

#include "document/point_list.h"

namespace sorami {

// A turn sharper than this (degrees) is a vertex to hold at.
inline constexpr double kSharpTurnDegrees = 20.0;

// Whether point i is a vertex of one stroke where the direction turns sharply.
bool sharp_vertex_at(const PointList& list, int i);

// Whether the replay holds after reaching point i, whose predecessor had pen_before.
bool holds_at(const PointList& list, int i, std::uint8_t pen_before);

// A hold lasts a frame from the end of its move's millisecond (the clock counts whole
// milliseconds), so one millisecond longer than the hold asked for.
inline constexpr std::int32_t kHoldClockCutMs = 1;

// What the holds add to a replay of that many holds at the wait, in milliseconds.
inline std::int64_t frame_hold_extra_ms(std::int64_t holds, std::int32_t wait_ms,
                                        std::int32_t hold_ms) {
  const std::int32_t held_ms = hold_ms + kHoldClockCutMs;
  return hold_ms > 0 && held_ms > wait_ms ? holds * (held_ms - wait_ms) : 0;
}

}  // namespace sorami
