// The surface fill: the region of one colour around a point, repainted in another.
#pragma once

#include <cstdint>

#include "raster/surface.h"

namespace sorami {

// Repaints with `colour` the 4-connected region of pixels that have the colour found at
// (x, y) and contain it; a diagonal step does not connect, so a one-pixel diagonal stroke
// bounds the region. Nothing happens when (x, y) lies outside the surface or already has
// `colour`. Works row run by row run with the surface's fill stack and never allocates.
void flood_fill(Surface& surface, int x, int y, std::uint32_t colour);

}  // namespace sorami
