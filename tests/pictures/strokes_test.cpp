// Douglas-Peucker simplification of a picture's strokes.
#include <gtest/gtest.h>

#include "pictures/strokes.h"

namespace sorami {
namespace {

TEST(SimplifyStroke, KeepsOnlyWhatLiesFartherThanTheTolerance) {
  // A zigzag whose second corner lies far from the chord through the first one, but near the
  // whole stroke's chord: once the first corner is dropped, the second goes with it.
  const Stroke zigzag{{0, 0}, {10, 1}, {11, -0.9}, {20, 0}};
  // A closed square stays closed, split first at its corner farthest from the start.
  const Stroke square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const struct {
    const Stroke& stroke;
    double tolerance;
    Stroke kept;
  } cases[] = {
      {zigzag, 0.5, zigzag},
      {zigzag, 1.5, {{0, 0}, {20, 0}}},
      {square, 20, {{0, 0}, {10, 10}, {0, 0}}},
      {square, 5, square},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(simplify_stroke(c.stroke, c.tolerance), c.kept) << c.tolerance;
    // Through the fitting's steps too, which keep the ranks of the first.
    EXPECT_EQ(fit_into_room({c.stroke}, c.tolerance, 10).strokes.front(), c.kept) << c.tolerance;
  }
}

}  // namespace
}  // namespace sorami
