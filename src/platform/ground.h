// The vocabulary every floor speaks: an integer point, a rectangle and a size in pixels, and
// views of 32-bit pixel buffers. Screen, client, surface and layer coordinates all use them;
// which one a value is in, its name says.
#pragma once

#include <cstdint>

namespace sorami {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The pixels left <= x < right, top <= y < bottom; empty when it has no width or no height.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr bool empty() const { return right <= left || bottom <= top; }
  constexpr bool contains(Point p) const {
    return p.x >= left && p.y >= top && p.x < right && p.y < bottom;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A 32-bit pixel buffer, each pixel 0x00RRGGBB, rows top-down, stride in pixels.
struct PixelView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

struct MutablePixelView {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

}  // namespace sorami
