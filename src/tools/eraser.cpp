#include "tools/eraser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "document/document.h"
#include "document/saturate.h"
#include "geometry/pieces.h"
#include "geometry/sample_walk.h"
#include "geometry/segments.h"

namespace sorami {
namespace {

bool hit(const OpenBox& square, double x, double y) {
  return square.holds(saturate_to_int32(x), saturate_to_int32(y));
}

void erase_segment(const SegmentRecord& s, const OpenBox& square, PieceWriter& out) {
  if (is_dot(s)) {
    if (!hit(square, s.x1, s.y1)) out.write(s);
    return;
  }
  // A segment whose bounding box cannot reach the square keeps itself whole.
  if (!may_enter(s, square)) {
    out.write(s);
    return;
  }
  // Sample 0 is the start itself; n of 0 or 1 leaves it the only sample.
  const SampleWalk walk(s);
  RunWriter runs(walk, out, !hit(square, s.x1, s.y1));
  runs.over_samples(1, walk.inside(square, 1), false);
  runs.finish();
}

}  // namespace

bool eraser_hit(int ex, int ey, int px, int py, int h) {
  return eraser_square(ex, ey, h).holds(px, py);
}

OpenBox eraser_square(int ex, int ey, int h) {
  // Saturated as the samples are: a sample cut to the largest 32-bit value lies on the
  // square's bound, never inside it, so the shortcuts and the walk agree at the edge.
  const auto bound = [](std::int64_t value) -> std::int64_t {
    return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
  };
  const std::int64_t x = ex;
  const std::int64_t y = ey;
  return {bound(x - h), bound(y - h), bound(x + h), bound(y + h)};
}

void erase_at(PointList& work_buffer, GeometryLists& lists, Services& services, int ex, int ey) {
  if (work_buffer.count < 1) return;
  const OpenBox square = eraser_square(ex, ey, services.settings.eraser_half_size);
  PointList& result = lists.scratch_list;
  result.count = 0;
  bool cut = false;
  for (int first = 0; first < work_buffer.count;) {
    // A stroke runs to its pen-up point, the list's last one to the end of the list.
    int end = first;
    while (end < work_buffer.count - 1 && work_buffer.records[end].pen != 0) ++end;
    ++end;
    const std::span<const PointRecord> stroke(work_buffer.records.data() + first,
                                              static_cast<std::size_t>(end - first));
    const StrokeCut outcome = cut_stroke(
        stroke, lists,
        [&](const SegmentRecord& s, PieceWriter& out) { erase_segment(s, square, out); }, result);
    if (outcome == StrokeCut::TooLarge) {
      services.beep();
      return;
    }
    cut = cut || outcome == StrokeCut::Cut;
    first = end;
  }
  if (cut) copy_list(result, work_buffer);
  services.request_repaint();
}

}  // namespace sorami
