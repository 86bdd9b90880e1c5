// A PNG's pixels through libpng one row at a time, so that a large colour picture is never
// held whole: Qt's reader would keep four bytes a pixel (400 MB at 100 megapixels) beside the
// levels made from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace sorami::qt {

// A run of pixels of one row as 8-bit RGBA, not premultiplied: `count` pixels at columns
// first, first + step, ... An interlaced file gives each row in seven sparse passes.
struct PngRun {
  int y = 0;
  int first = 0;
  int step = 1;
  int count = 0;
  const std::uint8_t* rgba = nullptr;
};

// Every pixel of the file reaches `take` exactly once. False when the file is broken, wider or
// higher than max_side, or not the width x height expected (from the header already read).
bool read_png_rows(std::span<const std::byte> file, int width, int height, int max_side,
                   const std::function<void(const PngRun&)>& take);

}  // namespace sorami::qt
