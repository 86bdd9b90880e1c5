// What a drawing operation leaves on the pixels it covers: a colour, or what a backdrop shows
// there. Drawing the same shapes again in a backdrop's ink takes back, pixel for pixel, what
// they drew in a colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/backdrop.h"
#include "raster/surface.h"

namespace sorami {

struct Ink {
  std::uint32_t colour = 0;
  const Backdrop* backdrop = nullptr;  // when set, the colour is not used
};

// Calls draw with a writer of one pixel, given its address in the surface whose pixels start
// at `origin`: the one test of the ink is made here, not at every pixel.
template <typename Draw>
void with_ink(const Ink& ink, const std::uint32_t* origin, Draw&& draw) {
  if (ink.backdrop) {
    const Backdrop& backdrop = *ink.backdrop;
    draw([&backdrop, origin](std::uint32_t* pixel) {
      *pixel = backdrop.shown(static_cast<std::size_t>(pixel - origin));
    });
  } else {
    const std::uint32_t colour = ink.colour;
    draw([colour](std::uint32_t* pixel) { *pixel = colour; });
  }
}

// Pixels x_begin <= x < x_end of row y in the ink, cut to the surface.
void fill_row(Surface& surface, int y, int x_begin, int x_end, const Ink& ink);
// Pixels left <= x < right, top <= y < bottom in the ink, cut to the surface.
void fill_rect(Surface& surface, int left, int top, int right, int bottom, const Ink& ink);
inline void set_pixel(Surface& surface, int x, int y, const Ink& ink) {
  fill_row(surface, y, x, x + 1, ink);
}

}  // namespace sorami
