// Where a replay puts the drawing on the screen: every point's pointer position and every move
// between them, walked as the replay walks them, for what is shown before and during it.
#pragma once

#include <functional>
#include <optional>

#include "document/point_list.h"
#include "platform/ground.h"

namespace sorami {

struct ReplaySnapshot;

// The replay position of a point before its layer's offset and the rounding: the origin
// marker lands under the remembered pointer.
Vec2 screen_space(const ReplaySnapshot& snapshot, const PointRecord& p);
// The pointer position of a position before the offset: the offset added, then a half, cut
// toward zero.
Point pointer_at(double cx, double cy, Vec2 offset);
// The pointer position of a point of the layer.
Point replay_position(const ReplaySnapshot& snapshot, int layer, const PointRecord& p);

// How the replay walks: where the pointer can go, whether it lifts the pen outside (the pointer
// would stop at the edge and draw along it), and whether pen-down moves go pixel by pixel.
struct ReplayWalk {
  Rect area;
  bool pen_lifts_outside = false;
  bool subdivide = false;
};

// Each pointer move of a replay from the start position, in order, with whether the button is
// held on the way (a line is drawn); a layer's first point comes from the last position of the
// layer before it, with the button up. Where the pen lifts outside the screen, a drawn move
// that leaves it is walked in the replay's own steps and only the steps the button is held on
// are drawn (runs of them given as one move).
using ReplayMoveVisitor = std::function<void(Point from, Point to, bool drawn)>;
void for_each_replay_move(const ReplaySnapshot& snapshot, int start_index, int start_layer,
                          const ReplayWalk& walk, const ReplayMoveVisitor& visit);

// Where the replay first presses the button; none when it never does.
std::optional<Point> first_press_at(const ReplaySnapshot& snapshot, int start_index,
                                    int start_layer, const ReplayWalk& walk);

// Whether any position of the replay lies beyond the screen, where the pointer cannot go.
bool leaves_screen(const ReplaySnapshot& snapshot, int start_index, int start_layer,
                   const Rect& screen);

}  // namespace sorami
