// Simplification ("軽量化"): where three consecutive pen-down points run nearly straight and
// close together, the middle one is dropped, pass after pass until nothing more goes. Points
// are only removed, never moved.
#pragma once

#include "document/point_list.h"

namespace sorami {

inline constexpr double kFineThreshold = 0.15;   // radians, "軽量化"
inline constexpr double kCoarseThreshold = 0.8;  // radians, "荒く軽量化"

// One pass over a copy in the scratch list, written back from index 0. After a dropped point
// the next look starts at the point after it, so one pass thins a straight run only by every
// second point. True when a point was dropped; a list of fewer than 3 points never changes.
bool simplify_pass(PointList& work_buffer, PointList& scratch_list, double t);
// Passes until one drops nothing; true when any did.
bool simplify(PointList& work_buffer, PointList& scratch_list, double t);

}  // namespace sorami
