// The window surface: a 32-bit pixel buffer the size of the client area, pixels 0x00RRGGBB,
// rows top-down. Room for the largest layout is allocated once; a new client size only
// changes how much of that room is in use.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"
#include "raster/colours.h"
#include "raster/fill_span.h"

namespace sorami {

// The largest side a surface can have; the flood fill stores columns and rows in 16 bits.
inline constexpr int kMaxSurfaceSide = 16384;

struct SurfacePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const SurfacePoint&, const SurfacePoint&) = default;
};

class Surface {
 public:
  // Allocates room for max_width x max_height pixels, each side clamped to 0..kMaxSurfaceSide,
  // and starts at that size, all white.
  Surface(int max_width, int max_height);

  int width() const { return width_; }
  int height() const { return height_; }
  int max_width() const { return max_width_; }
  int max_height() const { return max_height_; }

  // A new size within the room, each side clamped to 0..max. Pixels inside both the old and
  // the new size keep their colour; pixels the new size uncovers are white, as a window's
  // newly shown area is. Never allocates.
  void resize(int width, int height);

  // Every pixel white, the window's background.
  void clear();

  // The pixel's colour; outside the surface, the background white.
  std::uint32_t pixel(int x, int y) const {
    if (!contains(x, y)) return kWhite;
    return pixels_[static_cast<std::size_t>(y) * max_width_ + x];
  }
  // Pixels outside the surface are left alone, here and in every drawing operation.
  void set_pixel(int x, int y, std::uint32_t colour) {
    if (contains(x, y)) row(y)[x] = colour;
  }
  bool contains(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height_);
  }
  // Pixels x_begin <= x < x_end of row y.
  void fill_row(int y, int x_begin, int x_end, std::uint32_t colour);
  // Pixels left <= x < right, top <= y < bottom.
  void fill_rect(int left, int top, int right, int bottom, std::uint32_t colour);

  // What the backend presents and the text renderer draws into; the stride is max_width.
  PixelView view() const;
  MutablePixelView mutable_view();

  // Room for the flood fill's pending runs, allocated with the pixels so that a fill never
  // allocates: max_height x ((max_width + 1) / 2) runs, the most that one fill can paint.
  std::span<FillSpan> fill_stack() { return fill_stack_; }

 private:
  std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * max_width_; }

  int max_width_;
  int max_height_;
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::vector<FillSpan> fill_stack_;
};

}  // namespace sorami
