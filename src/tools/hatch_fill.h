// The hatch fill: a click inside a closed area of the canvas covers that area with horizontal
// strokes in the active layer. The area is what the window shows: the white region around the
// click, bounded by anything that is not white (every visible layer, the frame, status text).
#pragma once

#include <cstdint>

#include "raster/colours.h"
#include "tools/tool_context.h"

namespace sorami {

// The flood's colour, which the scan then looks for.
inline constexpr std::uint32_t kHatchFillColour = rgb(128, 128, 128);
// The wait between the flood and the read-back.
inline constexpr std::uint32_t kHatchFillWaitMs = 100;
// A stroke gets a further point after every this many grey pixels.
inline constexpr int kHatchPointSpacing = 32;

// (x, y) in window coordinates; divisor is hatch_divisor, which puts the scanned rows
// canvas_width / divisor apart; b is the jitter amplitude, 0 or 2 (points move up to b pixels
// up or down). A click outside the frame of the layout in force, edges included, changes
// nothing at all.
// Otherwise the canvas is redrawn, the white region around the click flooded in grey, and after
// 100 ms the grey runs of every scanned row, rows alternating in direction like a plough,
// become strokes through the recorder: a point at a run's first pixel, one after every 32
// further ones, and a pen-down and a pen-up at the first pixel after the run (or at the row's
// last column). Sets fill_was_last and count_before_fill. Beeps and appends nothing when the
// read-back buffer cannot be allocated. Neither commits, repaints nor asks for a checkpoint:
// the Fill button-down does.
void hatch_fill(ToolContext& tools, int x, int y, int divisor, int b);

}  // namespace sorami
