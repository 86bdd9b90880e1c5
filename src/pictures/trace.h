// Centreline tracing of line art: the dark lines of an image as strokes through their middles.
// A threshold splits dark from light (Otsu's, unless one is given); regions much thicker than
// a line become their outlines; the dark pixels are thinned to one-pixel skeletons, which are
// walked into strokes, split at junctions and ends, loops closed; tiny spurs are dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pictures/strokes.h"

namespace sorami {

// A pixel is dark when its brightness (0..255) is at most the threshold.
inline constexpr int kOtsuThreshold = -1;

// What line art never comes near: a picture that would give more is noise, a photograph or a
// pattern, and tracing it would only take memory (a 100-megapixel checkerboard would make a
// stroke of every square's edge). The work buffer holds at most 5000 strokes.
inline constexpr std::size_t kMaxTracedJunctions = 250'000;
inline constexpr std::size_t kMaxTracedStrokes = 250'000;
inline constexpr std::size_t kMaxTracedPoints = 16'000'000;

struct TracedLines {
  std::vector<Stroke> strokes;  // image coordinates: pixel (x, y) has its centre at x + 0.5
  int threshold = 0;            // the one used
  bool noise = false;           // stopped early, over one of the limits above; no strokes
};

// Brightness levels (0 black .. 255 white), rows top-down, width x height of them; the strokes
// are not simplified. Besides the levels it needs two bytes a pixel, and the strokes.
TracedLines trace_line_art(std::span<const std::uint8_t> levels, int width, int height,
                           int threshold = kOtsuThreshold);

// Otsu's threshold of the brightness histogram: the level that best separates the two classes.
int otsu_threshold(const std::array<std::uint32_t, 256>& histogram);

}  // namespace sorami
