// A picture kept to be shown again under what is drawn over it: one byte a pixel, an index
// into a small palette, laid out like the surface it is drawn for (the same stride). Index 0
// is a pixel nothing was drawn on, which shows white, the window's background. Shapes are
// drawn into it with an ink (raster/ink.h) that takes their colour instead of the surface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/ground.h"
#include "raster/colours.h"

namespace sorami {

class Surface;

class Backdrop {
 public:
  // Starts a picture for the surface's size and stride with nothing drawn; room grows to it
  // when the surface's is larger.
  void begin(const Surface& surface);
  // Forgets the picture; valid() is false until the next begin.
  void drop() { valid_ = false; }
  // False also when more colours were drawn than the palette holds.
  bool valid() const { return valid_; }

  // The palette index of a colour drawn into the backdrop, added when new.
  std::uint8_t index_of(std::uint32_t colour);
  std::uint8_t* indices() { return indices_.get(); }

  // What the backdrop shows at the surface's pixel index: the colour drawn there, or white.
  std::uint32_t shown(std::size_t index) const { return shown_[indices_[index]]; }

  // Within the rectangle: every pixel of the surface as the backdrop shows it.
  void show(Surface& surface, Rect rect) const;
  // Within the rectangle: the backdrop's drawn pixels laid over the surface, the others left.
  void lay_over(Surface& surface, Rect rect) const;

 private:
  static constexpr int kPaletteSize = 256;
  std::unique_ptr<std::uint8_t[]> indices_;
  std::size_t room_ = 0;
  std::array<std::uint32_t, kPaletteSize> shown_{};
  int colours_ = 0;
  std::uint32_t last_colour_ = 0;  // the colour index_of found last, and its index
  std::uint8_t last_index_ = 0;
  bool valid_ = false;
};

}  // namespace sorami
