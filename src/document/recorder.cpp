#include "document/recorder.h"

#include <cstdlib>

namespace sorami {

bool record_point(Document& document, RecorderState& recorder, const RecordRule& rule, int x, int y,
                  std::uint8_t pen) {
  if (!recorder.recorder_enabled) return false;
  PointList& work = document.work_buffer;
  if (work.count >= kPointCapacity) return false;
  // Other pen values than 0 and 1 pass without a test, even repeated at the same place.
  if (pen == recorder.last_recorded_pen) {
    if (pen == 0) return false;
    if (pen == 1) {
      const std::int32_t threshold = rule.threshold;
      // Each axis by itself, against the last stored point: the near area is a square.
      const bool near = std::llabs(std::int64_t{recorder.last_recorded_x} - x) < threshold &&
                        std::llabs(std::int64_t{recorder.last_recorded_y} - y) < threshold;
      // Unsigned on purpose: a last record stamped after the pointer move wraps to a long
      // time, so the point is kept.
      const std::uint32_t elapsed = recorder.pointer_event_time - recorder.last_record_time;
      if (near && elapsed < kRecordIntervalMs) return false;
    }
  }
  work.records[work.count] = {pen, static_cast<double>(x), static_cast<double>(y)};
  ++work.count;
  recorder.recorded_extent = work.count;
  recorder.last_recorded_x = x;
  recorder.last_recorded_y = y;
  recorder.last_recorded_pen = pen;
  recorder.last_record_time = rule.now;
  return true;
}

}  // namespace sorami
