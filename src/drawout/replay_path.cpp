#include "drawout/replay_path.h"

#include <algorithm>
#include <optional>

#include "document/saturate.h"
#include "drawout/draw_out.h"
#include "drawout/replay_progress.h"

namespace sorami {

Vec2 screen_space(const ReplaySnapshot& snapshot, const PointRecord& p) {
  return {p.x - snapshot.origin_marker.x + snapshot.remembered_pointer.x,
          p.y - snapshot.origin_marker.y + snapshot.remembered_pointer.y};
}

Point pointer_at(double cx, double cy, Vec2 offset) {
  return {round_half_up_to_int32(cx + offset.x), round_half_up_to_int32(cy + offset.y)};
}

Point replay_position(const ReplaySnapshot& snapshot, int layer, const PointRecord& p) {
  const Vec2 c = screen_space(snapshot, p);
  return pointer_at(c.x, c.y, snapshot.offsets[layer]);
}

void for_each_replay_move(const ReplaySnapshot& snapshot, int start_index, int start_layer,
                          const ReplayWalk& walk, const ReplayMoveVisitor& visit) {
  const auto on_screen = [&](Point p) { return !walk.pen_lifts_outside || walk.area.contains(p); };
  std::optional<Point> last;
  for (int layer = start_layer; layer < kLayerCount; ++layer) {
    if (!snapshot.visible[layer]) continue;
    const PointList& list = snapshot.layers[layer];
    const int start = layer == start_layer ? start_index : 0;
    if (start >= list.count) continue;
    const Vec2 offset = snapshot.offsets[layer];
    // A layer begins with the button up; the move into a point is made with the button as the
    // point before left it.
    bool button_down = false;
    Vec2 previous_c = screen_space(snapshot, list.records[start]);
    std::uint8_t previous_pen = list.records[start].pen;
    Point previous = pointer_at(previous_c.x, previous_c.y, offset);
    if (last) visit(*last, previous, false);
    for (int i = start; i < list.count; ++i) {
      const PointRecord& p = list.records[i];
      const Vec2 c = screen_space(snapshot, p);
      const Point here = pointer_at(c.x, c.y, offset);
      if (walk.pen_lifts_outside && i > start && p.pen != 0 && p.pen == previous_pen) {
        // The engine's own steps: a step off the screen lifts the pen, one back on presses it
        // after its move. Runs of steps alike are one move, being on one line.
        const double dx = c.x - previous_c.x;
        const double dy = c.y - previous_c.y;
        const std::int64_t steps = pen_down_steps(dx, dy, walk.subdivide);
        Point run_from = previous;
        Point at = previous;
        bool run_drawn = button_down;
        for (std::int64_t k = 1; k <= steps; ++k) {
          const double t = static_cast<double>(k) / static_cast<double>(steps);
          const Point q =
              k == steps ? here : pointer_at(previous_c.x + dx * t, previous_c.y + dy * t, offset);
          const bool inside = on_screen(q);
          const bool drawn = inside && button_down;
          if (drawn != run_drawn) {
            if (at != run_from) visit(run_from, at, run_drawn);
            run_from = at;
            run_drawn = drawn;
          }
          at = q;
          button_down = inside;
        }
        visit(run_from, at, run_drawn);
      } else {
        visit(previous, here, button_down);
        button_down = p.pen != 0 && on_screen(here);
      }
      previous = here;
      previous_c = c;
      previous_pen = p.pen;
    }
    last = previous;
  }
}

std::optional<Point> first_press_at(const ReplaySnapshot& snapshot, int start_index,
                                    int start_layer, const ReplayWalk& walk) {
  std::optional<Point> press;
  for_each_replay_move(snapshot, start_index, start_layer, walk,
                       [&](Point from, Point, bool drawn) {
                         if (drawn && !press) press = from;
                       });
  return press;
}

bool leaves_screen(const ReplaySnapshot& snapshot, int start_index, int start_layer,
                   const Rect& screen) {
  bool leaves = false;
  for_each_replay_move(snapshot, start_index, start_layer, {screen, false},
                       [&](Point, Point to, bool) { leaves = leaves || !screen.contains(to); });
  return leaves;
}

}  // namespace sorami
