// What a drawing operation leaves on the pixels it covers: a colour on the surface, what a
// backdrop shows there, or the colour drawn into a backdrop instead of the surface. Drawing
// the same shapes again in a backdrop's ink takes back, pixel for pixel, what they drew in a
// colour.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "raster/backdrop.h"
#include "raster/pixel_rect.h"
#include "raster/surface.h"

namespace sorami {

// A clip that leaves every surface whole.
inline constexpr Rect kUnclipped{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

struct Ink {
  std::uint32_t colour = 0;
  const Backdrop* backdrop = nullptr;  // shown instead of the colour
  Backdrop* into = nullptr;            // takes the colour instead of the surface
  bool noted = true;                   // the surface notes what it wrote
  Rect clip = kUnclipped;              // pixels outside it are left alone
};

// The pixels the ink may draw on the surface; the zero rectangle when there are none.
inline Rect drawable(const Surface& surface, const Ink& ink) {
  const Rect bounds = intersect(ink.clip, {0, 0, surface.width(), surface.height()});
  return bounds.empty() ? Rect{} : bounds;
}

// Calls draw with a writer of one pixel, given its index among the surface's pixels, which
// start at `pixels`: the one test of the ink is made here, not at every pixel. A backdrop
// the ink draws into takes `index`, its palette's index of the ink's colour.
template <typename Draw>
void with_ink(const Ink& ink, std::uint8_t index, std::uint32_t* pixels, Draw&& draw) {
  if (ink.into) {
    std::uint8_t* const indices = ink.into->indices();
    draw([indices, index](std::int64_t at) { indices[at] = index; });
  } else if (ink.backdrop) {
    const Backdrop& backdrop = *ink.backdrop;
    draw([&backdrop, pixels](std::int64_t at) {
      pixels[at] = backdrop.shown(static_cast<std::size_t>(at));
    });
  } else {
    const std::uint32_t colour = ink.colour;
    draw([colour, pixels](std::int64_t at) { pixels[at] = colour; });
  }
}

// Pixels x_begin <= x < x_end of row y in the ink, cut to what it may draw; the caller notes
// what it wrote on the surface.
void fill_row(Surface& surface, int y, int x_begin, int x_end, const Ink& ink);
// The same for a row already cut to what the ink may draw, begin < end, in the surface's view.
void fill_span(const MutablePixelView& view, int y, int begin, int end, const Ink& ink);
// Pixels left <= x < right, top <= y < bottom in the ink, cut to what it may draw and noted.
void fill_rect(Surface& surface, int left, int top, int right, int bottom, const Ink& ink);
// A pixel off the surface draws nothing, however far off it is.
inline void set_pixel(Surface& surface, int x, int y, const Ink& ink) {
  if (x < 0 || y < 0 || x >= surface.width() || y >= surface.height()) return;
  fill_rect(surface, x, y, x + 1, y + 1, ink);
}

// Notes a box on the surface as written, unless the ink drew into a backdrop or its writer
// says itself what it changed.
inline void note_written(Surface& surface, Rect box, const Ink& ink) {
  if (!ink.into && ink.noted) surface.note_written(intersect(box, ink.clip));
}

}  // namespace sorami
