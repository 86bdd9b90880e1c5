// Surfaces written and read as small pictures, one string a row: '#' black, '.' white and
// 'o' grey (reading, 'o' is any other colour).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "raster/colours.h"
#include "raster/surface.h"

namespace sorami {

inline constexpr std::uint32_t kTestGrey = rgb(128, 128, 128);

// The pixels left <= x < right, top <= y < bottom, each row ending in '\n'.
inline std::string picture(const Surface& surface, int left, int top, int right, int bottom) {
  std::string text;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint32_t c = surface.pixel(x, y);
      text += c == kBlack ? '#' : c == kWhite ? '.' : 'o';
    }
    text += '\n';
  }
  return text;
}

inline std::string picture(const Surface& surface) {
  return picture(surface, 0, 0, surface.width(), surface.height());
}

inline Surface surface_from(std::initializer_list<std::string_view> rows) {
  Surface surface(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
  int y = 0;
  for (const std::string_view row : rows) {
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      if (row[x] == '#') surface.set_pixel(x, y, kBlack);
      if (row[x] == 'o') surface.set_pixel(x, y, kTestGrey);
    }
    ++y;
  }
  return surface;
}

}  // namespace sorami
