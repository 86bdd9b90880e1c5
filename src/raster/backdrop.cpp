#include "raster/backdrop.h"

#include <algorithm>

#include "raster/pixel_rect.h"
#include "raster/surface.h"

namespace sorami {

bool Backdrop::take(Surface& surface) {
  valid_ = false;
  const std::size_t needed = static_cast<std::size_t>(surface.stride()) * surface.height();
  if (needed > room_) {
    // Not value-initialised: only the rows in use are ever written and read.
    indices_.reset(new std::uint8_t[needed]);
    room_ = needed;
  }
  shown_[0] = kWhite;
  colours_ = 1;
  const MutablePixelView view = surface.mutable_view();
  // The picture is nearly all one colour and undrawn pixels: the last colour found is tried
  // first.
  std::uint32_t last_colour = kUndrawn;
  std::uint8_t last_index = 0;
  for (int y = 0; y < view.height; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * view.stride;
    std::uint32_t* pixels = view.pixels + start;
    std::uint8_t* indices = indices_.get() + start;
    for (int x = 0; x < view.width; ++x) {
      const std::uint32_t colour = pixels[x];
      if (colour != last_colour) {
        last_colour = colour;
        if (colour == kUndrawn) {
          last_index = 0;
        } else {
          const auto* found = std::find(shown_.begin() + 1, shown_.begin() + colours_, colour);
          if (found == shown_.begin() + colours_) {
            if (colours_ == kPaletteSize) return false;
            shown_[colours_++] = colour;
          }
          last_index = static_cast<std::uint8_t>(found - shown_.begin());
        }
      }
      indices[x] = last_index;
      pixels[x] = shown_[last_index];
    }
  }
  surface.note_written({0, 0, view.width, view.height});
  valid_ = true;
  return true;
}

void Backdrop::show(Surface& surface, PixelRect rect) const {
  const MutablePixelView view = surface.mutable_view();
  const PixelRect cut = intersect(rect, {0, 0, view.width, view.height});
  if (cut.empty()) return;
  for (int y = cut.top; y < cut.bottom; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * view.stride;
    std::uint32_t* pixels = view.pixels + start;
    const std::uint8_t* indices = indices_.get() + start;
    for (int x = cut.left; x < cut.right; ++x) pixels[x] = shown_[indices[x]];
  }
  surface.note_written(cut);
}

void Backdrop::lay_over(Surface& surface, PixelRect rect) const {
  const MutablePixelView view = surface.mutable_view();
  const PixelRect cut = intersect(rect, {0, 0, view.width, view.height});
  if (cut.empty()) return;
  for (int y = cut.top; y < cut.bottom; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * view.stride;
    std::uint32_t* pixels = view.pixels + start;
    const std::uint8_t* indices = indices_.get() + start;
    for (int x = cut.left; x < cut.right; ++x) {
      if (indices[x] != 0) pixels[x] = shown_[indices[x]];
    }
  }
  surface.note_written(cut);
}

}  // namespace sorami
