// Where a replay puts the drawing on the screen: every point's pointer position and every move
// between them, walked as the replay walks them, for what is shown before and during it.
#pragma once

#include <functional>

#include "document/point_list.h"
#include "platform/platform.h"

namespace sorami {

struct ReplaySnapshot;

// The replay position of a point before its layer's offset and the rounding: the origin
// marker lands under the remembered pointer.
Vec2 screen_space(const ReplaySnapshot& snapshot, const PointRecord& p);
// The pointer position of a position before the offset: the offset added, then a half, cut
// toward zero.
ScreenPoint pointer_at(double cx, double cy, Vec2 offset);
// The pointer position of a point of the layer.
ScreenPoint replay_position(const ReplaySnapshot& snapshot, int layer, const PointRecord& p);

// Where the pointer can go, and whether the replay lifts the pen outside it (the pointer would
// stop at the edge and draw along it).
struct ReplayScreen {
  ScreenArea area;
  bool pen_lifts_outside = false;
};

// Each pointer move of a replay from the start position, in order, with whether the button is
// held on the way (a line is drawn); a layer's first point comes from the last position of the
// layer before it, with the button up. Where the pen lifts outside the screen, a drawn move
// that leaves it is split at the edge and only its part on the screen is drawn.
using ReplayMoveVisitor = std::function<void(ScreenPoint from, ScreenPoint to, bool drawn)>;
void for_each_replay_move(const ReplaySnapshot& snapshot, int start_index, int start_layer,
                          const ReplayScreen& screen, const ReplayMoveVisitor& visit);

// Whether any position of the replay lies beyond the screen, where the pointer cannot go.
bool leaves_screen(const ReplaySnapshot& snapshot, int start_index, int start_layer,
                   const ScreenArea& screen);

}  // namespace sorami
