/*
 * Turns a drawing's points into pointer pixels in two steps, leaving the rounding to the second.
 */
#include "drawout/replay_path.h"

#include "document/saturate.h"
#include "drawout/draw_out.h"

namespace sorami {

Vec2 screen_space(const ReplaySnapshot& snapshot, const PointRecord& p) {
  return screen_space(snapshot.origin_marker, snapshot.remembered_pointer, p);
}

Vec2 screen_space(Vec2 origin, Point pointer, const PointRecord& p) {
  // With origin 50 and pointer 300, a point at 60 lands at 310.
  return {p.x - origin.x + pointer.x, p.y - origin.y + pointer.y};
}

Point pointer_at(double cx, double cy, Vec2 offset) {
  return {round_half_up_to_int32(cx + offset.x), round_half_up_to_int32(cy + offset.y)};
}

}  // namespace sorami
