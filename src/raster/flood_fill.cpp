#include "raster/flood_fill.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <initializer_list>

#include "raster/pixel_rect.h"

namespace sorami {

namespace {

// Both searches test blocks of 16 pixels at a time, which the compiler turns into vector
// compares; the rows of a fill are searched far more than they are painted.
constexpr std::ptrdiff_t kBlock = 16;

// The first pixel in [begin, end) of the colour, or end.
const std::uint32_t* find_colour(const std::uint32_t* begin, const std::uint32_t* end,
                                 std::uint32_t colour) {
  for (; end - begin >= kBlock; begin += kBlock) {
    bool any = false;
    for (std::ptrdiff_t i = 0; i < kBlock; ++i) any |= begin[i] == colour;
    if (any) break;
  }
  while (begin != end && *begin != colour) ++begin;
  return begin;
}

// The first pixel in [begin, end) not of the colour, or end.
const std::uint32_t* find_other(const std::uint32_t* begin, const std::uint32_t* end,
                                std::uint32_t colour) {
  for (; end - begin >= kBlock; begin += kBlock) {
    bool all = true;
    for (std::ptrdiff_t i = 0; i < kBlock; ++i) all &= begin[i] == colour;
    if (!all) break;
  }
  while (begin != end && *begin == colour) ++begin;
  return begin;
}

struct Region {
  MutablePixelView pixels;
  std::uint32_t target;  // the region's colour
  std::uint32_t colour;  // what it becomes

  std::uint32_t* row(int y) const {
    return pixels.pixels + static_cast<std::size_t>(y) * pixels.stride;
  }

  // Paints the whole run of target pixels through (x, y), which must be one.
  FillSpan paint_run(int x, int y) const {
    std::uint32_t* line = row(y);
    int left = x;
    while (left > 0 && line[left - 1] == target) --left;
    const auto end = static_cast<int>(find_other(line + x, line + pixels.width, target) - line);
    std::fill(line + left, line + end, colour);
    return FillSpan{static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(left),
                    static_cast<std::uint16_t>(end - 1)};
  }
};

}  // namespace

void flood_fill(Surface& surface, int x, int y, std::uint32_t colour) {
  if (x < 0 || x >= surface.width() || y < 0 || y >= surface.height()) return;
  const Region region{surface.mutable_view(), surface.pixel(x, y), colour};
  if (region.target == colour) return;

  // Each run is painted whole the moment it is found, so a pixel beside a painted run was not
  // of the target colour when the run was painted and never becomes so: runs of one row are
  // apart by at least one pixel, a fill paints at most height x ((width + 1) / 2) runs, and
  // the stack, which holds each painted run once, never holds more.
  const std::span<FillSpan> stack = surface.fill_stack();
  std::size_t count = 0;
  stack[count++] = region.paint_run(x, y);
  Rect painted_box{stack[0].left, stack[0].y, stack[0].right + 1, stack[0].y + 1};
  while (count > 0) {
    const FillSpan run = stack[--count];
    painted_box = unite(painted_box, {run.left, run.y, run.right + 1, run.y + 1});
    for (const int next_y : {run.y - 1, run.y + 1}) {
      if (next_y < 0 || next_y >= region.pixels.height) continue;
      const std::uint32_t* line = region.row(next_y);
      const std::uint32_t* end = line + run.right + 1;
      const std::uint32_t* found = find_colour(line + run.left, end, region.target);
      while (found != end) {
        assert(count < stack.size());
        const FillSpan painted = region.paint_run(static_cast<int>(found - line), next_y);
        stack[count++] = painted;
        // The pixel after the painted run is not of the target colour.
        found = find_colour(std::min(line + painted.right + 1, end), end, region.target);
      }
    }
  }
  surface.note_written(painted_box);
}

}  // namespace sorami
