// Tracing keeps every line: straight lines at every angle, sub-pixel offset and width come out
// as strokes along their whole length.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "pictures/trace.h"
#include "pictures/trace_grid.h"

namespace sorami {
namespace {

constexpr int kSide = 100;

// How much of the segment from a to b lies within the reach of a traced point.
double covered(const std::vector<Stroke>& strokes, Vec2 a, Vec2 b, double reach) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  int near = 0;
  int samples = 0;
  for (double s = 0; s <= length; s += 0.5, ++samples) {
    const Vec2 p{a.x + (b.x - a.x) * s / length, a.y + (b.y - a.y) * s / length};
    bool found = false;
    for (const Stroke& stroke : strokes) {
      for (std::size_t i = 0; i + 1 < stroke.size() && !found; ++i) {
        // Distance from p to the stroke's piece.
        const Vec2 u = stroke[i];
        const Vec2 v = stroke[i + 1];
        const double dx = v.x - u.x;
        const double dy = v.y - u.y;
        const double l2 = dx * dx + dy * dy;
        const double t =
            l2 > 0 ? std::clamp(((p.x - u.x) * dx + (p.y - u.y) * dy) / l2, 0.0, 1.0) : 0.0;
        found = std::hypot(u.x + t * dx - p.x, u.y + t * dy - p.y) <= reach;
      }
    }
    near += found ? 1 : 0;
  }
  return static_cast<double>(near) / samples;
}

TEST(Trace, AStraightLineSurvivesAtEveryAngleOffsetAndWidth) {
  int lost = 0;
  for (const double width : {1.0, 2.0, 3.0, 4.0, 6.0}) {
    for (const double offset : {0.0, 0.25, 0.5, 0.75}) {
      for (int degrees = 0; degrees < 180; ++degrees) {
        const double angle = degrees * std::numbers::pi / 180.0;
        const Vec2 centre{50.0 + offset, 50.0 + offset / 2};
        const Vec2 a{centre.x - 30 * std::cos(angle), centre.y - 30 * std::sin(angle)};
        const Vec2 b{centre.x + 30 * std::cos(angle), centre.y + 30 * std::sin(angle)};
        std::vector<std::uint8_t> pixels(kSide * kSide, 255);
        for (int y = 0; y < kSide; ++y) {
          for (int x = 0; x < kSide; ++x) {
            const Vec2 p{x + 0.5, y + 0.5};
            const double t = std::clamp(
                ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / 3600.0, 0.0, 1.0);
            const double d = std::hypot(a.x + t * (b.x - a.x) - p.x, a.y + t * (b.y - a.y) - p.y);
            if (d <= width / 2.0 + 0.01) pixels[y * kSide + x] = 0;
          }
        }
        const TracedLines traced = trace_line_art(pixels, kSide, kSide);
        // The middle of the line, away from its ends, each within a pixel of the strokes.
        const Vec2 inner_a{a.x + (b.x - a.x) * 0.1, a.y + (b.y - a.y) * 0.1};
        const Vec2 inner_b{a.x + (b.x - a.x) * 0.9, a.y + (b.y - a.y) * 0.9};
        const double share = covered(traced.strokes, inner_a, inner_b, 1.5);
        if (share < 0.95) {
          ++lost;
          ADD_FAILURE() << degrees << " degrees, width " << width << ", offset " << offset << ": "
                        << share * 100 << " % covered by " << traced.strokes.size() << " strokes";
        }
      }
    }
  }
  EXPECT_EQ(lost, 0);
}

TEST(Trace, ADoubleDiagonalIsOneLongStroke) {
  // Pixels (10 + i, 80 - i) and (11 + i, 80 - i): a 45-degree line two pixels wide.
  std::vector<std::uint8_t> pixels(kSide * kSide, 255);
  for (int i = 0; i < 60; ++i) {
    pixels[(80 - i) * kSide + 10 + i] = 0;
    pixels[(80 - i) * kSide + 11 + i] = 0;
  }
  const TracedLines traced = trace_line_art(pixels, kSide, kSide);
  EXPECT_GE(covered(traced.strokes, {16, 75}, {65, 26}, 1.5), 0.95) << traced.strokes.size();
}

TEST(Trace, LinesGoOnThroughTheirJunctions) {
  // A thick X, a T and a plus of lines 5 px wide: each line one stroke, no fragments.
  const struct {
    const char* what;
    std::vector<std::pair<Vec2, Vec2>> lines;
  } cases[] = {
      {"X", {{{10, 10}, {90, 90}}, {{90, 10}, {10, 90}}}},
      {"T", {{{10, 20}, {90, 20}}, {{50, 20}, {50, 90}}}},
      {"plus", {{{10, 50}, {90, 50}}, {{50, 10}, {50, 90}}}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> pixels(kSide * kSide, 255);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        for (const auto& [a, b] : c.lines) {
          const Vec2 p{x + 0.5, y + 0.5};
          const double l2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
          const double t =
              std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / l2, 0.0, 1.0);
          if (std::hypot(a.x + t * (b.x - a.x) - p.x, a.y + t * (b.y - a.y) - p.y) <= 2.5)
            pixels[y * kSide + x] = 0;
        }
      }
    }
    const TracedLines traced = trace_line_art(pixels, kSide, kSide);
    // The T's stem meets the bar end on: it is a line of its own.
    EXPECT_EQ(traced.strokes.size(), 2u) << c.what;
    for (const auto& [a, b] : c.lines) {
      EXPECT_GE(covered(traced.strokes, a, b, 2.0), 0.9) << c.what;
    }
  }
}

TEST(Trace, AFillWithFewSeedsStillTakesTheWholePieceAndNothingElse) {
  // A checkerboard joined through its corners, the shape that needs the most seeds, and a
  // separate bar; the fill may keep only a few seeds at a time.
  constexpr int kW = 41;
  constexpr int kH = 37;
  for (const std::size_t limit : {std::size_t{1}, std::size_t{3}, kFillSeeds}) {
    Grid grid(kW, kH);
    std::size_t dark = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < kW; ++x) {
        if ((x + y) % 2 == 0) {
          grid[grid.index(x, y)] = kLineBit;
          ++dark;
        }
      }
    }
    for (int x = 0; x < kW; ++x) grid[grid.index(x, 34)] = kLineBit;
    std::vector<int> taken(grid.size(), 0);
    fill_piece(
        grid, static_cast<Cell>(grid.index(20, 10)), kLineBit, kSeenBit,
        [&](Cell i) { ++taken[i]; }, limit);
    std::size_t count = 0;
    for (std::size_t i = 0; i < grid.size(); ++i) {
      EXPECT_LE(taken[i], 1) << "limit " << limit;
      EXPECT_EQ(taken[i] == 1, (grid[i] & kSeenBit) != 0);
      count += taken[i];
    }
    EXPECT_EQ(count, dark) << "limit " << limit;
    EXPECT_FALSE(grid[grid.index(5, 34)] & kSeenBit) << "limit " << limit;
  }
}

}  // namespace
}  // namespace sorami
