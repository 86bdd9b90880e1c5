// A run of one row that the flood fill has painted and whose neighbours above and below it
// has still to look at.
#pragma once

#include <cstdint>

namespace sorami {

struct FillSpan {
  std::uint16_t y;
  std::uint16_t left;   // first painted column
  std::uint16_t right;  // last painted column, inclusive
};

}  // namespace sorami
