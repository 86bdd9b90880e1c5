/*
 * Cuts the active layer's strokes down to the canvas frame. The frame is computed once per trim
 * from the canvas size and layer offset; each segment is then kept whole, dropped, or walked for
 * the samples inside. Both bounds tests are strict and work on truncated coordinates, so they
 * agree on every pixel.
 */
#include "geometry/trim.h"

#include "document/saturate.h"
#include "geometry/pieces.h"
#include "geometry/sample_walk.h"

namespace sorami {
namespace {

bool inside_frame(const Rect& frame, double x, double y) {
  return !outside_frame({saturate_to_int32(x), saturate_to_int32(y)}, frame);
}

void trim_segment(const SegmentRecord& s, const Rect& frame, PieceWriter& out) {
  if (is_dot(s)) {
    if (inside_frame(frame, s.x1, s.y1)) out.write(s);
    return;
  }
  const OpenBox box{frame.left, frame.top, frame.right, frame.bottom};
  // The two quick tests settle a segment only when certain; an undecided one goes on to the walk.
  if (surely_inside(s, box)) {
    out.write(s);
    return;
  }
  if (!may_enter(s, box)) return;
  const SampleWalk walk(s);
  RunWriter runs(walk, out, inside_frame(frame, s.x1, s.y1));
  // A segment under one pixel on both axes has no samples, so only its start's state counts.
  if (walk.steps() > 0) {
    // Sample 0 is computed like the others and falls on the start; it is tested apart so
    // that the run of samples inside is bisected only where the samples are monotone.
    runs.from_sample(0, box.holds(walk.sample(0)));
    runs.over_samples(1, walk.inside(box, 1), true);
  }
  runs.finish();
}

}  // namespace

Rect trim_frame(int canvas_width, int canvas_height, Vec2 layer_offset) {
  // With width 800 and x offset 60.5, left is -2 (from -2.5) and right 781.
  return {saturate_to_int32(58.0 - layer_offset.x), saturate_to_int32(58.0 - layer_offset.y),
          saturate_to_int32(static_cast<double>(canvas_width + 42) - layer_offset.x),
          saturate_to_int32(static_cast<double>(canvas_height + 42) - layer_offset.y)};
}

bool outside_frame(Point p, const Rect& frame) {
  return !(frame.left < p.x && p.x < frame.right && frame.top < p.y && p.y < frame.bottom);
}

CutResult trim_to_frame(Document& document, GeometryLists& lists, int canvas_width,
                        int canvas_height) {
  const Rect frame =
      trim_frame(canvas_width, canvas_height, document.layer_offset[document.active_layer]);
  return cut_work_buffer(
      document.work_buffer, lists,
      [&](const SegmentRecord& s, PieceWriter& out) { trim_segment(s, frame, out); });
}

}  // namespace sorami
