// Exact integer arithmetic for the rasterisers: divisions that round toward minus or plus
// infinity (C++ truncates toward zero) and the integer square root.
#pragma once

#include <cmath>
#include <cstdint>

namespace sorami {

// Divisor positive.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Divisor positive.
constexpr std::int64_t ceil_div(std::int64_t a, std::int64_t b) {
  return -floor_div(-a, b);
}

// The largest r with r * r <= n, for 0 <= n < 2^62.
inline std::int64_t isqrt(std::int64_t n) {
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

}  // namespace sorami
