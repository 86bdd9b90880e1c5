#include "raster/backdrop.h"

#include <algorithm>
#include <cstring>

#include "raster/pixel_rect.h"
#include "raster/surface.h"

namespace sorami {

void Backdrop::begin(const Surface& surface) {
  const std::size_t needed = static_cast<std::size_t>(surface.stride()) * surface.height();
  if (needed > room_) {
    // Not value-initialised: the rows in use are cleared here, and only they are read.
    indices_.reset(new std::uint8_t[needed]);
    room_ = needed;
  }
  std::fill(indices_.get(), indices_.get() + needed, std::uint8_t{0});
  shown_[0] = kWhite;
  colours_ = 1;
  last_index_ = 0;
  valid_ = true;
}

std::uint8_t Backdrop::index_of(std::uint32_t colour) {
  if (last_index_ != 0 && colour == last_colour_) return last_index_;
  const auto* found = std::find(shown_.begin() + 1, shown_.begin() + colours_, colour);
  if (found == shown_.begin() + colours_) {
    if (colours_ == kPaletteSize) {
      valid_ = false;
      return 0;
    }
    shown_[static_cast<std::size_t>(colours_++)] = colour;
  }
  last_colour_ = colour;
  last_index_ = static_cast<std::uint8_t>(found - shown_.begin());
  return last_index_;
}

namespace {

// Each pixel of a row as the palette shows its index, or, keeping undrawn pixels, only the
// drawn ones. Most of a backdrop is undrawn, so eight indices are tested at once and a run of
// undrawn pixels is written (or left) whole.
template <bool kKeepUndrawn>
void show_row(std::uint32_t* pixels, const std::uint8_t* indices, int begin, int end,
              const std::uint32_t* palette) {
  constexpr int kGroup = 8;
  int x = begin;
  for (; x + kGroup <= end; x += kGroup) {
    std::uint64_t group = 0;
    std::memcpy(&group, indices + x, kGroup);
    if (group == 0) {
      if (!kKeepUndrawn) std::fill_n(pixels + x, kGroup, palette[0]);
      continue;
    }
    for (int i = x; i < x + kGroup; ++i) {
      if (!kKeepUndrawn || indices[i] != 0) pixels[i] = palette[indices[i]];
    }
  }
  for (; x < end; ++x) {
    if (!kKeepUndrawn || indices[x] != 0) pixels[x] = palette[indices[x]];
  }
}

// The rectangle's rows, cut to the surface, each by show_row.
template <bool kKeepUndrawn>
void show_rect(Surface& surface, Rect rect, const std::uint8_t* indices,
               const std::uint32_t* palette) {
  const MutablePixelView view = surface.mutable_view();
  const Rect cut = intersect(rect, {0, 0, view.width, view.height});
  if (cut.empty()) return;
  for (int y = cut.top; y < cut.bottom; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * view.stride;
    show_row<kKeepUndrawn>(view.pixels + start, indices + start, cut.left, cut.right, palette);
  }
  surface.note_written(cut);
}

}  // namespace

void Backdrop::show(Surface& surface, Rect rect) const {
  show_rect<false>(surface, rect, indices_.get(), shown_.data());
}

void Backdrop::lay_over(Surface& surface, Rect rect) const {
  show_rect<true>(surface, rect, indices_.get(), shown_.data());
}

}  // namespace sorami
