/*
 * Checks drawn ellipses by exact pictures for small ones and by properties for larger ones: mirror
 * symmetry, reaching the box's edges, an outline that holds a flood fill, and where a wide pen's
 * ring lies. Boxes are given by their corners, with right and bottom exclusive. Most surfaces are
 * larger than the box, so pixels drawn outside it are seen too.
 */
#include "raster/ellipse.h"

#include <gtest/gtest.h>

#include "picture.h"
#include "raster/colours.h"
#include "raster/flood_fill.h"

namespace sorami {
namespace {

TEST(Ellipse, ThinCircleHasAClosedOutlineAndAWhiteInside) {
  Surface surface(7, 7);
  // Grey beforehand, so that the white inside can only come from the ellipse itself.
  surface.fill_rect(0, 0, 7, 7, kTestGrey);
  draw_ellipse(surface, 1, 1, 6, 6, thin_pen());
  EXPECT_EQ(picture(surface),
            "ooooooo\n"
            "oo###oo\n"
            "o#...#o\n"
            "o#...#o\n"
            "o#...#o\n"
            "oo###oo\n"
            "ooooooo\n");
}

TEST(Ellipse, FlatThinEllipse) {
  Surface surface(13, 6);
  draw_ellipse(surface, 0, 0, 13, 6, thin_pen());
  EXPECT_EQ(picture(surface),
            "...#######...\n"
            ".##.......##.\n"
            "#...........#\n"
            "#...........#\n"
            ".##.......##.\n"
            "...#######...\n");
}

// Each case: a box at (10, 10) of the given size, and a pen width.
struct EllipseCase {
  int width;
  int height;
  int pen_width;
};

// Runs over odd and even box sizes and pen widths, as the middle may fall on a pixel or between
// two, and rounding must not favour one side.
TEST(Ellipse, IsSymmetricAboutTheMiddleOfItsBox) {
  const EllipseCase cases[] = {
      {1, 1, 1}, {2, 7, 1},  {13, 6, 1},  {40, 17, 1}, {30, 30, 1}, {3, 50, 1},
      {1, 1, 3}, {13, 6, 2}, {40, 17, 3}, {30, 30, 4}, {31, 31, 5}, {8, 3, 6},
  };
  for (const EllipseCase& c : cases) {
    Surface surface(80, 80);
    const int left = 10;
    const int top = 10;
    draw_ellipse(surface, left, top, left + c.width, top + c.height, line_pen(c.pen_width));
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 80; ++x) {
        const std::uint32_t p = surface.pixel(x, y);
        // The mirror of x in the box: with left 10 and width 13, column 10 pairs with 22 and the
        // middle column 16 with itself.
        const int mx = 2 * left + c.width - 1 - x;
        const int my = 2 * top + c.height - 1 - y;
        ASSERT_EQ(p, surface.pixel(mx, y)) << c.width << "x" << c.height << " at " << x << "," << y;
        ASSERT_EQ(p, surface.pixel(x, my)) << c.width << "x" << c.height << " at " << x << "," << y;
      }
    }
  }
}

TEST(Ellipse, ThinOneTouchesEveryEdgeOfItsBoxAndHoldsAFill) {
  const EllipseCase cases[] = {{1, 1, 1},   {2, 7, 1},   {13, 6, 1},
                               {40, 17, 1}, {30, 30, 1}, {3, 50, 1}};
  for (const EllipseCase& c : cases) {
    Surface surface(80, 80);
    const int left = 10;
    const int top = 10;
    const int right = left + c.width;
    const int bottom = top + c.height;
    draw_ellipse(surface, left, top, right, bottom, thin_pen());
    const Point middle{left + c.width / 2, top + c.height / 2};
    // In the smallest boxes the middle can be part of the outline, and then there is nothing to
    // fill. Otherwise a gap in the outline would let the grey out, and the test for white outside
    // the box would find it.
    if (surface.pixel(middle.x, middle.y) == kWhite)
      flood_fill(surface, middle.x, middle.y, kTestGrey);
    bool top_touched = false;
    bool bottom_touched = false;
    bool left_touched = false;
    bool right_touched = false;
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 80; ++x) {
        const bool inside = left <= x && x < right && top <= y && y < bottom;
        const bool black = surface.pixel(x, y) == kBlack;
        if (!inside) {
          ASSERT_EQ(surface.pixel(x, y), kWhite)
              << c.width << "x" << c.height << " " << x << "," << y;
        }
        // The last row and column are bottom - 1 and right - 1; a 1 by 1 box touches all four
        // edges with its single pixel.
        top_touched |= black && y == top;
        bottom_touched |= black && y == bottom - 1;
        left_touched |= black && x == left;
        right_touched |= black && x == right - 1;
      }
    }
    EXPECT_TRUE(top_touched && bottom_touched && left_touched && right_touched)
        << c.width << "x" << c.height;
  }
}

// Each case: a pen width and the rows of the ring above the middle of the circle in the box
// (5, 5, 26, 26), whose thin outline's top row is 5.
struct RingCase {
  int pen_width;
  int first;
  int last;
};

// An odd width lies evenly about row 5: width 3 covers rows 4 to 6. An even width has its extra
// row on the outer side: width 4 covers rows 3 to 6, two outside and one inside.
TEST(Ellipse, WideRingIsCentredOnTheThinOutline) {
  const RingCase cases[] = {{2, 4, 5}, {3, 4, 6}, {4, 3, 6}, {5, 3, 7}};
  for (const RingCase& c : cases) {
    Surface surface(31, 31);
    surface.fill_rect(0, 0, 31, 31, kTestGrey);
    draw_ellipse(surface, 5, 5, 26, 26, line_pen(c.pen_width));
    // Column and row 15 run through the middle of the box, which covers 5 to 25. Going inward, the
    // pixels must be grey up to the ring, black across it, then white, as the inside is painted
    // over.
    for (int y = 0; y <= 15; ++y) {
      const std::uint32_t expected = y < c.first ? kTestGrey : y <= c.last ? kBlack : kWhite;
      EXPECT_EQ(surface.pixel(15, y), expected) << c.pen_width << " row " << y;
      EXPECT_EQ(surface.pixel(y, 15), expected) << c.pen_width << " column " << y;
    }
  }
}

TEST(Ellipse, CornersInAnyOrderAndEmptyBoxes) {
  Surface expected(20, 12);
  draw_ellipse(expected, 2, 1, 17, 10, thin_pen());
  Surface swapped(20, 12);
  draw_ellipse(swapped, 17, 10, 2, 1, thin_pen());
  EXPECT_EQ(picture(swapped), picture(expected));

  Surface empty(20, 12);
  // A box without width or height draws nothing, even with a wide pen that could have left a blot
  // there.
  draw_ellipse(empty, 2, 1, 2, 10, line_pen(4));
  draw_ellipse(empty, 2, 5, 17, 5, thin_pen());
  EXPECT_EQ(picture(empty), picture(Surface(20, 12)));
}

}  // namespace
}  // namespace sorami
