// Where a replay puts a point on the screen: the origin marker lands under the remembered
// pointer, each layer shifted by its offset.
#pragma once

#include "document/point_list.h"
#include "platform/ground.h"

namespace sorami {

struct ReplaySnapshot;

// The replay position of a point before its layer's offset and the rounding: the origin
// marker lands under the remembered pointer.
Vec2 screen_space(const ReplaySnapshot& snapshot, const PointRecord& p);
// The same for a drawing whose origin marker lies at origin, replayed with the pointer there.
Vec2 screen_space(Vec2 origin, Point pointer, const PointRecord& p);
// The pointer position of a position before the offset: the offset added, then a half, cut
// toward zero.
Point pointer_at(double cx, double cy, Vec2 offset);

}  // namespace sorami
