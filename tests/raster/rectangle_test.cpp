/*
 * Checks rectangles drawn as an outline with a white inside, in a box whose right and bottom edges
 * are left out. Most tests draw on a grey surface, so that the picture tells painted white from
 * pixels left alone. The wide pens are checked against the place of the thin outline, both for a
 * full box and for a box of one pixel.
 */
#include "raster/rectangle.h"

#include <gtest/gtest.h>

#include "picture.h"
#include "raster/colours.h"

namespace sorami {
namespace {

// A grey surface shows which pixels a shape paints white.
Surface grey_surface(int width, int height) {
  Surface surface(width, height);
  surface.fill_rect(0, 0, width, height, kTestGrey);
  return surface;
}

// The box from (2, 1) to (7, 5) covers columns 2 to 6 and rows 1 to 4.
TEST(Rectangle, ThinOutlineWhiteInsideRightAndBottomLeftOut) {
  Surface surface = grey_surface(9, 7);
  draw_rectangle(surface, 2, 1, 7, 5, thin_pen());
  EXPECT_EQ(picture(surface),
            "ooooooooo\n"
            "oo#####oo\n"
            "oo#...#oo\n"
            "oo#...#oo\n"
            "oo#####oo\n"
            "ooooooooo\n"
            "ooooooooo\n");
}

TEST(Rectangle, CornersMayComeInAnyOrder) {
  Surface expected = grey_surface(9, 7);
  draw_rectangle(expected, 2, 1, 7, 5, thin_pen());
  // Both pairs swapped, then x alone, then y alone. The edge left out is always the greater
  // coordinate, so each gives the same picture.
  const int boxes[][4] = {{7, 5, 2, 1}, {7, 1, 2, 5}, {2, 5, 7, 1}};
  for (const auto& box : boxes) {
    Surface surface = grey_surface(9, 7);
    draw_rectangle(surface, box[0], box[1], box[2], box[3], thin_pen());
    EXPECT_EQ(picture(surface), picture(expected)) << box[0] << "," << box[1];
  }
}

TEST(Rectangle, OfOnePixelIsTheDot) {
  Surface surface = grey_surface(5, 5);
  draw_rectangle(surface, 2, 2, 3, 3, thin_pen());
  EXPECT_EQ(picture(surface),
            "ooooo\n"
            "ooooo\n"
            "oo#oo\n"
            "ooooo\n"
            "ooooo\n");
}

// Equal edges leave no pixel in the box, and then a wide pen must not leave a blob either.
TEST(Rectangle, WithoutWidthOrHeightDrawsNothing) {
  Surface surface = grey_surface(5, 5);
  draw_rectangle(surface, 1, 1, 1, 4, line_pen(3));
  draw_rectangle(surface, 1, 2, 4, 2, thin_pen());
  EXPECT_EQ(picture(surface), "ooooo\nooooo\nooooo\nooooo\nooooo\n");
}

// Each box holds one pixel, and the pen is laid on it. Width 2 at (1, 1) covers columns and rows 1
// to 2, its extra pixel to the right and below; width 3 at (5, 2) covers columns 4 to 6; width 5
// at (11, 3) covers columns 9 to 13 and is the first here to lose its corners.
TEST(Rectangle, WideDotIsARoundBlobOfThePenWidth) {
  Surface surface(16, 7);
  draw_rectangle(surface, 1, 1, 2, 2, line_pen(2));
  draw_rectangle(surface, 5, 2, 6, 3, line_pen(3));
  draw_rectangle(surface, 11, 3, 12, 4, line_pen(5));
  EXPECT_EQ(picture(surface),
            "................\n"
            ".##.###...###...\n"
            ".##.###..#####..\n"
            "....###..#####..\n"
            ".........#####..\n"
            "..........###...\n"
            "................\n");
}

// The thin outline would lie on columns 3 and 10 and rows 2 and 9. The pen adds one pixel on
// either side, giving columns 2 to 4 and 9 to 11, which leaves columns 5 to 8 white.
TEST(Rectangle, WideOutlineIsCentredOnTheThinOne) {
  Surface surface = grey_surface(14, 12);
  draw_rectangle(surface, 3, 2, 11, 10, line_pen(3));
  EXPECT_EQ(picture(surface),
            "oooooooooooooo\n"
            "oo##########oo\n"
            "oo##########oo\n"
            "oo##########oo\n"
            "oo###....###oo\n"
            "oo###....###oo\n"
            "oo###....###oo\n"
            "oo###....###oo\n"
            "oo##########oo\n"
            "oo##########oo\n"
            "oo##########oo\n"
            "oooooooooooooo\n");
}

}  // namespace
}  // namespace sorami
