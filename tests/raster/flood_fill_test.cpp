/*
 * Checks the flood fill on small pictures: it repaints the pixels that have the start pixel's
 * colour and are joined to it by shared edges. The surface's current size bounds it, and any other
 * colour stops it, not only black.
 */
#include "raster/flood_fill.h"

#include <gtest/gtest.h>

#include "picture.h"
#include "raster/colours.h"

namespace sorami {
namespace {

TEST(FloodFill, StaysInsideAClosedBox) {
  Surface surface = surface_from({
      ".......",
      ".#####.",
      ".#...#.",
      ".#...#.",
      ".#####.",
      ".......",
  });
  flood_fill(surface, 3, 2, kTestGrey);
  EXPECT_EQ(picture(surface),
            ".......\n"
            ".#####.\n"
            ".#ooo#.\n"
            ".#ooo#.\n"
            ".#####.\n"
            ".......\n");
}

TEST(FloodFill, LeaksThroughAGap) {
  Surface surface = surface_from({
      ".......",
      ".##.##.",
      ".#...#.",
      ".#####.",
  });
  flood_fill(surface, 3, 2, kTestGrey);
  EXPECT_EQ(picture(surface),
            "ooooooo\n"
            "o##o##o\n"
            "o#ooo#o\n"
            "o#####o\n");
}

// Pixels that touch only at a corner are not joined, which is why a thin slanted line can close a
// region.
TEST(FloodFill, IsHeldByAOnePixelDiagonal) {
  Surface surface = surface_from({
      "#.....",
      ".#....",
      "..#...",
      "...#..",
      "....#.",
      ".....#",
  });
  flood_fill(surface, 0, 5, kTestGrey);
  EXPECT_EQ(picture(surface),
            "#.....\n"
            "o#....\n"
            "oo#...\n"
            "ooo#..\n"
            "oooo#.\n"
            "ooooo#\n");
}

TEST(FloodFill, RepaintsTheRegionOfTheColourFoundOnly) {
  Surface surface = surface_from({
      "oo.oo",
      "o#..o",
      "ooooo",
  });
  // The start is grey and the brush black, so the grey goes while the enclosed white stays.
  flood_fill(surface, 4, 0, kBlack);
  EXPECT_EQ(picture(surface),
            "##.##\n"
            "##..#\n"
            "#####\n");
}

TEST(FloodFill, OutsideOrOnTheBrushColourDoesNothing) {
  const Surface before = surface_from({
      ".#.",
      "#..",
  });
  // One step beyond each edge of the 3 by 2 picture, then a pixel that is already black.
  const Point starts[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {1, 0}};
  for (const Point p : starts) {
    Surface surface = before;
    flood_fill(surface, p.x, p.y, kBlack);
    EXPECT_EQ(picture(surface), picture(before)) << p.x << "," << p.y;
  }
}

TEST(FloodFill, FillsTheWholeSurfaceWithinItsCurrentSize) {
  Surface surface(30, 20);
  surface.resize(12, 7);
  flood_fill(surface, 11, 6, kTestGrey);
  // Widening by one brings column 12 into view; it must still be white, although the surface had
  // room for it during the fill.
  surface.resize(13, 7);
  EXPECT_EQ(picture(surface),
            "oooooooooooo.\n"
            "oooooooooooo.\n"
            "oooooooooooo.\n"
            "oooooooooooo.\n"
            "oooooooooooo.\n"
            "oooooooooooo.\n"
            "oooooooooooo.\n");
}

// A comb: one-pixel teeth joined at the top, so every row below has as many runs as the
// surface allows, the most the fill stack must hold.
TEST(FloodFill, FillsAFineCombToTheEnd) {
  // Width 1 has no tooth at all, and 61 and 64 end in a gap and in a tooth.
  for (const int width : {1, 2, 61, 64}) {
    Surface surface(width, 40);
    for (int x = 1; x < width; x += 2) surface.fill_rect(x, 1, x + 1, 40, kBlack);
    // From the foot of the first gap the fill must climb to row 0, cross it and go down every
    // other gap.
    flood_fill(surface, 0, 39, kTestGrey);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < width; ++x) {
        // True for the black teeth: the odd columns below row 0.
        const bool tooth_gap = x % 2 == 1 && y > 0;
        ASSERT_EQ(surface.pixel(x, y), tooth_gap ? kBlack : kTestGrey)
            << width << " " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace sorami
