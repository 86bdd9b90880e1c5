// Doubles become 32-bit integers by cutting toward zero. Coordinates can grow without bound
// (repeated enlarging, a hostile file), so the conversion saturates instead of overflowing.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace sorami {

constexpr std::int32_t saturate_to_int32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// The pointer positions of the replay and the display add a half before cutting.
constexpr std::int32_t round_half_up_to_int32(double value) {
  return saturate_to_int32(value + 0.5);
}

}  // namespace sorami
