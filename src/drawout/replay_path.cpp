#include "drawout/replay_path.h"

#include "document/saturate.h"
#include "drawout/draw_out.h"

namespace sorami {

Vec2 screen_space(const ReplaySnapshot& snapshot, const PointRecord& p) {
  return {p.x - snapshot.origin_marker.x + snapshot.remembered_pointer.x,
          p.y - snapshot.origin_marker.y + snapshot.remembered_pointer.y};
}

Point pointer_at(double cx, double cy, Vec2 offset) {
  return {round_half_up_to_int32(cx + offset.x), round_half_up_to_int32(cy + offset.y)};
}

}  // namespace sorami
