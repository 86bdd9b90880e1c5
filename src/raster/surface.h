// The window surface: a 32-bit pixel buffer the size of the client area, pixels 0x00RRGGBB,
// rows top-down. It has room for a size, grown (never shrunk) when a larger one is asked for,
// up to a fixed maximum; the room's width is the stride.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/ground.h"
#include "raster/colours.h"
#include "raster/fill_span.h"
#include "raster/pixel_rect.h"

namespace sorami {

// The largest side a surface can have; the flood fill stores columns and rows in 16 bits.
inline constexpr int kMaxSurfaceSide = 16384;

class Surface {
 public:
  // At most max_width x max_height pixels, each side clamped to 0..kMaxSurfaceSide; starts at
  // width x height (the maximum when not given), all white, with room for that size.
  Surface(int max_width, int max_height);
  Surface(int max_width, int max_height, int width, int height);
  // A copy has room for the size in use only.
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);
  Surface(Surface&&) noexcept = default;
  Surface& operator=(Surface&&) noexcept = default;

  int width() const { return width_; }
  int height() const { return height_; }
  int max_width() const { return max_width_; }
  int max_height() const { return max_height_; }
  // The row stride: the width the room has now.
  int stride() const { return room_width_; }

  // A new size, each side clamped to 0..max. Pixels inside both the old and the new size
  // keep their colour; pixels the new size uncovers are white, as a window's newly shown area
  // is. Allocates only when the room is too small for the size (a turn of the layout).
  void resize(int width, int height);

  // Every pixel white, the window's background.
  void clear() { fill_rect(0, 0, width_, height_, kWhite); }

  // The pixel's colour; outside the surface, the background white.
  std::uint32_t pixel(int x, int y) const {
    if (!contains(x, y)) return kWhite;
    return pixels_[static_cast<std::size_t>(y) * room_width_ + x];
  }
  // Pixels outside the surface are left alone, here and in every drawing operation.
  void set_pixel(int x, int y, std::uint32_t colour) {
    if (!contains(x, y)) return;
    row(y)[x] = colour;
    note_written({x, y, x + 1, y + 1});
  }
  bool contains(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height_);
  }
  // Pixels x_begin <= x < x_end of row y.
  void fill_row(int y, int x_begin, int x_end, std::uint32_t colour);
  // Pixels left <= x < right, top <= y < bottom.
  void fill_rect(int left, int top, int right, int bottom, std::uint32_t colour);

  // What the backend presents and the text renderer draws into.
  PixelView view() const;
  MutablePixelView mutable_view();

  // What was written, kept as two bounding boxes: the one since the window was last shown it
  // (what the next present copies) and the one since the last repaint (what the next repaint
  // must draw over). Writers through mutable_view() note what they wrote themselves; a note
  // is cut to the surface.
  void note_written(Rect rect) {
    const Rect cut = intersect(rect, {0, 0, width_, height_});
    if (cut.empty()) return;
    unpresented_ = unite(unpresented_, cut);
    unrepainted_ = unite(unrepainted_, cut);
  }
  Rect take_unpresented();
  void add_unpresented(Rect rect);
  Rect take_unrepainted();

  // Room for the flood fill's pending runs, reserved with the pixels so that a fill never
  // allocates: height x ((width + 1) / 2) runs of the room, the most that one fill can
  // paint. Its pages are touched only by a fill that gets that far.
  std::span<FillSpan> fill_stack() { return {fill_stack_.get(), fill_stack_size_}; }

 private:
  std::uint32_t* row(int y) { return pixels_.get() + static_cast<std::size_t>(y) * room_width_; }
  void make_room(int width, int height);

  int max_width_;
  int max_height_;
  int width_ = 0;
  int height_ = 0;
  int room_width_ = 0;
  int room_height_ = 0;
  std::unique_ptr<std::uint32_t[]> pixels_;
  std::unique_ptr<FillSpan[]> fill_stack_;
  std::size_t fill_stack_size_ = 0;
  Rect unpresented_;
  Rect unrepainted_;
};

}  // namespace sorami
