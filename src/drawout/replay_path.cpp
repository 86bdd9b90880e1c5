#include "drawout/replay_path.h"

#include <optional>

#include "document/saturate.h"
#include "drawout/draw_out.h"

namespace sorami {

Vec2 screen_space(const ReplaySnapshot& snapshot, const PointRecord& p) {
  return {p.x - snapshot.origin_marker.x + snapshot.remembered_pointer.x,
          p.y - snapshot.origin_marker.y + snapshot.remembered_pointer.y};
}

ScreenPoint pointer_at(double cx, double cy, Vec2 offset) {
  return {round_half_up_to_int32(cx + offset.x), round_half_up_to_int32(cy + offset.y)};
}

ScreenPoint replay_position(const ReplaySnapshot& snapshot, int layer, const PointRecord& p) {
  const Vec2 c = screen_space(snapshot, p);
  return pointer_at(c.x, c.y, snapshot.offsets[layer]);
}

void for_each_replay_move(const ReplaySnapshot& snapshot, int start_index, int start_layer,
                          const ReplayMoveVisitor& visit) {
  std::optional<ScreenPoint> last;
  for (int layer = start_layer; layer < kLayerCount; ++layer) {
    if (!snapshot.visible[layer]) continue;
    const PointList& list = snapshot.layers[layer];
    const int start = layer == start_layer ? start_index : 0;
    if (start >= list.count) continue;
    // A layer begins with the button up; the move into a point is made with the button as the
    // point before left it.
    bool button_down = false;
    ScreenPoint previous = replay_position(snapshot, layer, list.records[start]);
    if (last) visit(*last, previous, false);
    for (int i = start; i < list.count; ++i) {
      const PointRecord& p = list.records[i];
      const ScreenPoint here = replay_position(snapshot, layer, p);
      visit(previous, here, button_down);
      previous = here;
      button_down = p.pen != 0;
    }
    last = previous;
  }
}

}  // namespace sorami
