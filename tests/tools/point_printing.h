// How a point reads in a failed expectation, one definition for every test of the tools.
#pragma once

#include <ostream>

#include "document/point_list.h"

namespace sorami {

inline void PrintTo(const PointRecord& p, std::ostream* out) {
  *out << "(" << p.x << ", " << p.y << ", " << int{p.pen} << ")";
}

}  // namespace sorami
