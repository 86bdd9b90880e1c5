// Pens: a solid stroke of a width and a colour. A width of 1 or less draws the thin
// one-pixel lines; wider pens are round, like a platform's default geometric pen.
#pragma once

#include <cstdint>

#include "raster/colours.h"

namespace sorami {

// Wider pens are drawn at this width, which keeps the stroke arithmetic within 64 bits.
inline constexpr int kMaxPenWidth = 256;

struct Pen {
  int width = 1;
  std::uint32_t colour = kBlack;
  friend bool operator==(const Pen&, const Pen&) = default;
};

inline constexpr std::uint32_t kGreyPenColour = rgb(160, 160, 160);

// The origin marker's pen, and the pen every drawing context starts with.
constexpr Pen thin_pen() {
  return Pen{1, kBlack};
}
// The active layer's strokes.
constexpr Pen line_pen(int line_width) {
  return Pen{line_width, kBlack};
}
// The other layers' strokes.
constexpr Pen grey_pen(int line_width) {
  return Pen{line_width, kGreyPenColour};
}

}  // namespace sorami
