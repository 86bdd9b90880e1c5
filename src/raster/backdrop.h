// A picture kept to be shown again under what is drawn over it: one byte a pixel, an index
// into a small palette, laid out like the surface it was taken from (the same stride). Index
// 0 is a pixel nothing was drawn on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "raster/colours.h"

namespace sorami {

class Surface;

// A colour no drawing makes (their top byte is zero): the surface is cleared to it before the
// picture to be kept is drawn, so that what was drawn is told from what was not.
inline constexpr std::uint32_t kUndrawn = 0xFF000000u;

class Backdrop {
 public:
  // The picture drawn on the surface, which is cleared to kUndrawn and then drawn on; each
  // kUndrawn pixel of it turns white, the window's background, as the picture is taken. Room
  // grows to the surface's when that is larger. False, with no picture kept, when it has more
  // colours than the palette holds.
  bool take(Surface& surface);
  // Forgets the picture; valid() is false until the next take.
  void drop() { valid_ = false; }
  bool valid() const { return valid_; }

  // What the backdrop shows at the surface's pixel index: the kept colour, or white where
  // nothing was drawn.
  std::uint32_t shown(std::size_t index) const { return shown_[indices_[index]]; }

  // Within the rectangle: every pixel of the surface as the backdrop shows it.
  void show(Surface& surface, PixelRect rect) const;
  // Within the rectangle: the backdrop's drawn pixels laid over the surface, the others left.
  void lay_over(Surface& surface, PixelRect rect) const;

 private:
  static constexpr int kPaletteSize = 256;
  std::unique_ptr<std::uint8_t[]> indices_;
  std::size_t room_ = 0;
  std::array<std::uint32_t, kPaletteSize> shown_{};
  int colours_ = 0;
  bool valid_ = false;
};

}  // namespace sorami
