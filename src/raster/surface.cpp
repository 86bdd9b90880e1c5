#include "raster/surface.h"

#include <algorithm>

#include "raster/colours.h"

namespace sorami {

namespace {

int clamp_side(int side, int max) {
  return std::clamp(side, 0, max);
}

}  // namespace

Surface::Surface(int max_width, int max_height)
    : max_width_(clamp_side(max_width, kMaxSurfaceSide)),
      max_height_(clamp_side(max_height, kMaxSurfaceSide)),
      width_(max_width_),
      height_(max_height_),
      pixels_(static_cast<std::size_t>(max_width_) * max_height_, kWhite),
      fill_stack_(static_cast<std::size_t>(max_height_) * ((max_width_ + 1) / 2)) {}

void Surface::resize(int width, int height) {
  const int old_width = width_;
  const int old_height = height_;
  width_ = clamp_side(width, max_width_);
  height_ = clamp_side(height, max_height_);
  // The strip right of the old area, then the rows below it.
  fill_rect(old_width, 0, width_, std::min(old_height, height_), kWhite);
  fill_rect(0, old_height, width_, height_, kWhite);
}

void Surface::clear() {
  fill_rect(0, 0, width_, height_, kWhite);
}

void Surface::fill_row(int y, int x_begin, int x_end, std::uint32_t colour) {
  if (y < 0 || y >= height_) return;
  const int begin = std::max(x_begin, 0);
  const int end = std::min(x_end, width_);
  if (begin >= end) return;
  std::fill(row(y) + begin, row(y) + end, colour);
}

void Surface::fill_rect(int left, int top, int right, int bottom, std::uint32_t colour) {
  const int first = std::max(top, 0);
  const int last = std::min(bottom, height_);
  for (int y = first; y < last; ++y) fill_row(y, left, right, colour);
}

PixelView Surface::view() const {
  return PixelView{pixels_.data(), width_, height_, max_width_};
}

MutablePixelView Surface::mutable_view() {
  return MutablePixelView{pixels_.data(), width_, height_, max_width_};
}

}  // namespace sorami
