#include "tools/eraser.h"

#include <cstdint>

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
  const std::int64_t x = ex;
  const std::int64_t y = ey;
  return x - h < px && px < x + h && y - h < py && py < y + h;
}

void erase_at(PointList& work_buffer, GeometryLists& lists, Services& services, int ex, int ey) {
  const std::int64_t h = services.settings.eraser_half_size;
  const OpenBox square{ex - h, ey - h, ex + h, ey + h};
  const CutResult result = cut_work_buffer(
      work_buffer, lists,
      [&](const SegmentRecord& s, PieceWriter& out) { erase_segment(s, square, out); });
  if (result == CutResult::TooLarge) services.beep();
  if (result == CutResult::Done) services.request_repaint();
}

}  // namespace sorami
