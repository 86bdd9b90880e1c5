/*
 * Keeps the pixels in a buffer that may be larger than the size in use, so shrinking, or growing
 * within that room, allocates nothing. Rows therefore lie room_width_ apart, not width_. Resizing
 * keeps the overlap of the old and new sizes and whitens what it newly exposes. Two boxes of
 * changed pixels are tracked, each emptied by its own take call.
 */
#include "raster/surface.h"

#include <algorithm>
#include <utility>

#include "raster/pixel_rect.h"

namespace sorami {

namespace {

int clamp_side(int side, int max) {
  return std::clamp(side, 0, max);
}

}  // namespace

Surface::Surface(int max_width, int max_height)
    : Surface(max_width, max_height, max_width, max_height) {}

Surface::Surface(int max_width, int max_height, int width, int height)
    : max_width_(clamp_side(max_width, kMaxSurfaceSide)),
      max_height_(clamp_side(max_height, kMaxSurfaceSide)) {
  resize(width, height);
}

Surface::Surface(const Surface& other)
    : Surface(other.max_width_, other.max_height_, other.width_, other.height_) {
  for (int y = 0; y < height_; ++y) {
    std::copy_n(other.pixels_.get() + static_cast<std::size_t>(y) * other.room_width_, width_,
                row(y));
  }
  // Construction has noted its white fill, so the other's boxes must replace that afterwards.
  unpresented_ = other.unpresented_;
  unrepainted_ = other.unrepainted_;
}

Surface& Surface::operator=(const Surface& other) {
  // The copy is finished before this surface changes, so an allocation that throws leaves it
  // intact.
  if (this != &other) *this = Surface(other);
  return *this;
}

void Surface::make_room(int width, int height) {
  // Neither side of the room shrinks: 100 x 50 asked for 60 x 80 becomes 100 x 80.
  const int room_width = std::max(width, room_width_);
  const int room_height = std::max(height, room_height_);
  // Not value-initialised: the pixels in use are written below, and the fill stack's pages
  // stay untouched until a fill needs them.
  auto pixels = std::make_unique_for_overwrite<std::uint32_t[]>(
      static_cast<std::size_t>(room_width) * room_height);
  for (int y = 0; y < height_; ++y) {
    std::copy_n(row(y), width_, pixels.get() + static_cast<std::size_t>(y) * room_width);
  }
  // Runs of one row lie at least a pixel apart, so a width of 5 holds at most 3, in columns 0, 2
  // and 4.
  const std::size_t runs = static_cast<std::size_t>(room_height) * ((room_width + 1) / 2);
  fill_stack_ = std::make_unique_for_overwrite<FillSpan[]>(runs);
  fill_stack_size_ = runs;
  pixels_ = std::move(pixels);
  room_width_ = room_width;
  room_height_ = room_height;
}

void Surface::resize(int width, int height) {
  const int old_width = width_;
  const int old_height = height_;
  const int new_width = clamp_side(width, max_width_);
  const int new_height = clamp_side(height, max_height_);
  // Must precede the new size: make_room copies the rows that width_ and height_ still describe.
  if (new_width > room_width_ || new_height > room_height_) make_room(new_width, new_height);
  width_ = new_width;
  height_ = new_height;
  // What was written beyond the new size is gone.
  const Rect size{0, 0, width_, height_};
  // An empty overlap may have crossed sides; unite turns it into the zero rectangle.
  unpresented_ = unite(intersect(unpresented_, size), {});
  unrepainted_ = unite(intersect(unrepainted_, size), {});
  // The strip right of the old area, then the rows below it.
  fill_rect(old_width, 0, width_, std::min(old_height, height_), kWhite);
  // From 4 x 3 to 6 x 5, the strip was columns 4 and 5 of rows 0 to 2; this whitens rows 3 and 4
  // whole.
  fill_rect(0, old_height, width_, height_, kWhite);
}

void Surface::fill_row(int y, int x_begin, int x_end, std::uint32_t colour) {
  if (y < 0 || y >= height_) return;
  const int begin = std::max(x_begin, 0);
  const int end = std::min(x_end, width_);
  if (begin >= end) return;
  std::fill(row(y) + begin, row(y) + end, colour);
  note_written({begin, y, end, y + 1});
}

void Surface::fill_rect(int left, int top, int right, int bottom, std::uint32_t colour) {
  const int first = std::max(top, 0);
  const int last = std::min(bottom, height_);
  for (int y = first; y < last; ++y) fill_row(y, left, right, colour);
}

PixelView Surface::view() const {
  return PixelView{pixels_.get(), width_, height_, room_width_};
}

// The pointer goes stale once resize has to make room.
MutablePixelView Surface::mutable_view() {
  return MutablePixelView{pixels_.get(), width_, height_, room_width_};
}

Rect Surface::take_unpresented() {
  return std::exchange(unpresented_, Rect{});
}

void Surface::add_unpresented(Rect rect) {
  unpresented_ = unite(unpresented_, intersect(rect, {0, 0, width_, height_}));
}

Rect Surface::take_unrepainted() {
  return std::exchange(unrepainted_, Rect{});
}

}  // namespace sorami
