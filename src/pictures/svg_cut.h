// Cutting a line to where a test holds (a gradient visible enough, the inside of a clip path):
// the line is sampled along its length and every change of the test found by halving.
#pragma once

#include <functional>
#include <vector>

#include "document/point_list.h"

namespace sorami {

// The runs of the polyline where holds() is true, each its own polyline, its ends within
// 1/64 px of where the test changes. The test is asked at most `step` apart along the line, so
// a part where it holds shorter than the step may be missed.
void keep_where(const std::vector<Vec2>& line, double step, const std::function<bool(Vec2)>& holds,
                std::vector<std::vector<Vec2>>& kept);

}  // namespace sorami
