#include "drawout/replay_path.h"

#include <algorithm>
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

namespace {

// The part of a drawn move on the screen: the segment cut to the area's pixels (Liang-Barsky),
// the rest made with the pen up.
void visit_drawn_move(ScreenPoint from, ScreenPoint to, const ScreenArea& area,
                      const ReplayMoveVisitor& visit) {
  if (area.contains(from) && area.contains(to)) {
    visit(from, to, true);
    return;
  }
  const double d[2] = {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y};
  const double p[2] = {static_cast<double>(from.x), static_cast<double>(from.y)};
  const double low[2] = {static_cast<double>(area.origin.x), static_cast<double>(area.origin.y)};
  const double high[2] = {low[0] + area.size.width - 1, low[1] + area.size.height - 1};
  double enter = 0;
  double leave = 1;
  for (int axis = 0; axis < 2 && enter <= leave; ++axis) {
    if (d[axis] == 0) {
      if (p[axis] < low[axis] || p[axis] > high[axis]) enter = 2;
      continue;
    }
    double t0 = (low[axis] - p[axis]) / d[axis];
    double t1 = (high[axis] - p[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  if (enter > leave) {
    visit(from, to, false);
    return;
  }
  const auto at = [&](double t) {
    return ScreenPoint{round_half_up_to_int32(p[0] + d[0] * t),
                       round_half_up_to_int32(p[1] + d[1] * t)};
  };
  const ScreenPoint in = at(enter);
  const ScreenPoint out = at(leave);
  if (enter > 0) visit(from, in, false);
  visit(in, out, true);
  if (leave < 1) visit(out, to, false);
}

}  // namespace

void for_each_replay_move(const ReplaySnapshot& snapshot, int start_index, int start_layer,
                          const ReplayScreen& screen, const ReplayMoveVisitor& visit) {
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
      if (button_down && screen.pen_lifts_outside) {
        visit_drawn_move(previous, here, screen.area, visit);
      } else {
        visit(previous, here, button_down);
      }
      previous = here;
      button_down = p.pen != 0;
    }
    last = previous;
  }
}

bool leaves_screen(const ReplaySnapshot& snapshot, int start_index, int start_layer,
                   const ScreenArea& screen) {
  bool leaves = false;
  for_each_replay_move(
      snapshot, start_index, start_layer, {screen, false},
      [&](ScreenPoint, ScreenPoint to, bool) { leaves = leaves || !screen.contains(to); });
  return leaves;
}

}  // namespace sorami
