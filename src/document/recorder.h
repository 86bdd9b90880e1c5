// The stroke recorder: the one way single points enter the work buffer. It keeps free-hand
// strokes from filling the list with near-duplicates, which would slow the replay without
// changing the picture.
#pragma once

#include <cstdint>

#include "document/document.h"

namespace sorami {

// A stamp is a millisecond tick count; a near point is kept once this long has passed.
inline constexpr std::uint32_t kRecordIntervalMs = 150;

struct RecorderState {
  bool recorder_enabled = false;  // switched by the tools and the hotkey monitor
  std::int32_t last_recorded_x = 0;
  std::int32_t last_recorded_y = 0;
  std::uint8_t last_recorded_pen = 0;
  std::uint32_t last_record_time = 0;    // tick count when the last point was stored
  std::uint32_t pointer_event_time = 0;  // tick count of the pointer move being handled
  // The work buffer's count right after the last stored point: stepping forward by stroke
  // never goes beyond it.
  std::int32_t recorded_extent = 0;
  friend bool operator==(const RecorderState&, const RecorderState&) = default;
};

// What decides whether a point is near the last one: the square's half size
// (Settings::record_threshold) and the tick count a stored point is stamped with.
struct RecordRule {
  std::int32_t threshold = 0;
  std::uint32_t now = 0;
};

// Appends (pen, x, y) to the work buffer unless it is refused: recording off, the list full,
// a second pen-up point in a row, or a pen-down point near the last stored one too soon after
// it. x and y are layer coordinates of the active layer. True when the point was stored.
bool record_point(Document& document, RecorderState& recorder, const RecordRule& rule, int x, int y,
                  std::uint8_t pen);

}  // namespace sorami
