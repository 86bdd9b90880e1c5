// The colours of the window surface: 32-bit pixels 0x00RRGGBB, the top byte always zero.
#pragma once

#include <cstdint>

namespace sorami {

constexpr std::uint32_t rgb(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r & 0xFF) << 16) |
         (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF);
}

inline constexpr std::uint32_t kWhite = rgb(255, 255, 255);  // the window's background
inline constexpr std::uint32_t kBlack = rgb(0, 0, 0);

}  // namespace sorami
