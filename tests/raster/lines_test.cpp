#include "raster/lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "picture.h"
#include "raster/backdrop.h"
#include "raster/colours.h"
#include "raster/drawing_context.h"

namespace sorami {
namespace {

int count_black(const Surface& surface) {
  int count = 0;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) count += surface.pixel(x, y) == kBlack;
  }
  return count;
}

// The walk as it was first written, one bounds test per pixel, kept to hold the clipped walk
// to the same pixels.
void reference_thin_line(Surface& surface, Point from, Point to, std::uint32_t colour) {
  const auto clamp = [](int v) {
    return std::clamp(v, -kLineCoordinateLimit, kLineCoordinateLimit);
  };
  const std::int64_t ax = clamp(from.x), ay = clamp(from.y), bx = clamp(to.x), by = clamp(to.y);
  const std::int64_t dx = bx - ax;
  const std::int64_t dy = by - ay;
  const bool x_major = std::abs(dx) >= std::abs(dy);
  const std::int64_t n = std::max(std::abs(dx), std::abs(dy));
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t numerator = 2 * i * (x_major ? dy : dx) + n;
    const std::int64_t q =
        numerator >= 0 ? numerator / (2 * n) : -((-numerator + 2 * n - 1) / (2 * n));
    const std::int64_t major = (x_major ? ax : ay) + i * ((x_major ? dx : dy) > 0 ? 1 : -1);
    const std::int64_t minor = (x_major ? ay : ax) + q;
    const std::int64_t x = x_major ? major : minor;
    const std::int64_t y = x_major ? minor : major;
    if (x >= 0 && x < surface.width() && y >= 0 && y < surface.height()) {
      surface.set_pixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
  }
}

// Segments near the surface, across it and far beyond it, in every direction.
TEST(ThinLine, ClippedOnceCoversThePixelsOfTheWalkTestedAtEveryPixel) {
  std::mt19937 random(15);
  const int spans[] = {4, 40, 400, 5000, 100000};
  for (int round = 0; round < 2500; ++round) {
    const int span = spans[round % 5];
    std::uniform_int_distribution<int> coordinate(-span, span + 60);
    Surface walked(61, 37);
    Surface clipped(61, 37);
    const Point a{coordinate(random), coordinate(random)};
    const Point b = round % 7 == 0 ? Point{a.x + 3, coordinate(random)}
                                   : Point{coordinate(random), coordinate(random)};
    reference_thin_line(walked, a, b, kBlack);
    draw_thin_line(clipped, a, b, kBlack);
    ASSERT_EQ(picture(clipped), picture(walked))
        << "(" << a.x << "," << a.y << ") to (" << b.x << "," << b.y << ")";
  }
}

// Far longer than the surface, one pixel across for every six along (a slope no binary
// fraction holds), with the exact position on a half pixel at every sixth step: the rounding
// of a long line's slope must not tip a half either way.
TEST(ThinLine, ALongLineKeepsItsHalves) {
  for (const int across : {20000, 100000, 174000}) {
    for (const int sign : {1, -1}) {
      for (const bool steep : {false, true}) {
        const int major = sign * 3 * across;
        const int minor = across / 2;
        const Point a = steep ? Point{18 - minor, 30 - major} : Point{30 - major, 18 - minor};
        const Point b = steep ? Point{18 + minor, 30 + major} : Point{30 + major, 18 + minor};
        Surface walked(61, 37);
        Surface clipped(61, 37);
        reference_thin_line(walked, a, b, kBlack);
        draw_thin_line(clipped, a, b, kBlack);
        EXPECT_GT(count_black(clipped), 30) << across;
        EXPECT_EQ(picture(clipped), picture(walked)) << across << " " << sign << " " << steep;
      }
    }
  }
}

// Lines drawn again in a backdrop's ink leave the surface as the backdrop shows it.
TEST(Ink, ABackdropTakesBackWhatTheSameShapesDrew) {
  Surface surface(40, 30);
  Backdrop backdrop;
  backdrop.begin(surface);
  draw_line(surface, {0, 5}, {39, 25}, 1, Ink{kTestGrey, nullptr, &backdrop});
  EXPECT_EQ(picture(surface), picture(Surface(40, 30)));  // drawn into the backdrop only
  backdrop.show(surface, {0, 0, 40, 30});
  const std::string kept = picture(surface);
  EXPECT_EQ(surface.pixel(0, 5), kTestGrey);
  for (const int width : {1, 3, 6}) {
    draw_line(surface, {-5, 28}, {30, -2}, line_pen(width));
    draw_line(surface, {-5, 28}, {30, -2}, width, Ink{kBlack, &backdrop});
    EXPECT_EQ(picture(surface), kept) << width;
  }
}

TEST(ThinLine, LeavesOutTheEndPixelInEveryDirection) {
  const Point directions[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (const Point d : directions) {
    Surface surface(21, 21);
    DrawingContext dc(surface);
    dc.move_to(10, 10);
    dc.line_to(10 + 5 * d.x, 10 + 5 * d.y);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(surface.pixel(10 + i * d.x, 10 + i * d.y), kBlack) << d.x << "," << d.y << " " << i;
    }
    EXPECT_EQ(surface.pixel(10 + 5 * d.x, 10 + 5 * d.y), kWhite) << d.x << "," << d.y;
    EXPECT_EQ(count_black(surface), 5) << d.x << "," << d.y;
    EXPECT_EQ(dc.position(), (Point{10 + 5 * d.x, 10 + 5 * d.y}));
  }
}

TEST(ThinLine, StepsTheMajorAxisAndRoundsHalvesDownward) {
  Surface surface(12, 7);
  draw_thin_line(surface, {0, 0}, {4, 2}, kBlack);  // halves at steps 1 and 3
  draw_thin_line(surface, {6, 0}, {8, 6}, kBlack);  // steep: one pixel per row
  EXPECT_EQ(picture(surface),
            "#.....#.....\n"
            ".##...#.....\n"
            "...#...#....\n"
            ".......#....\n"
            ".......#....\n"
            "........#...\n"
            "............\n");
}

// The rounding is done in surface coordinates, so a line and its reverse share their pixels
// apart from the end that each leaves out.
TEST(ThinLine, ReverseCoversTheSamePixels) {
  for (int dx = -7; dx <= 7; ++dx) {
    for (int dy = -7; dy <= 7; ++dy) {
      Surface forward(17, 17);
      Surface backward(17, 17);
      const Point a{8, 8};
      const Point b{8 + dx, 8 + dy};
      draw_thin_line(forward, a, b, kBlack);
      forward.set_pixel(b.x, b.y, kBlack);
      draw_thin_line(backward, b, a, kBlack);
      backward.set_pixel(a.x, a.y, kBlack);
      EXPECT_EQ(picture(forward), picture(backward)) << dx << "," << dy;
    }
  }
}

TEST(Line, OfZeroLengthDrawsNothing) {
  for (const int width : {1, 2, 3, 8}) {
    Surface surface(9, 9);
    DrawingContext dc(surface);
    dc.select_pen(line_pen(width));
    dc.move_to(4, 4);
    dc.line_to(4, 4);
    EXPECT_EQ(count_black(surface), 0) << width;
  }
}

TEST(Line, PolylineMovesTheCurrentPosition) {
  Surface surface(6, 5);
  DrawingContext dc(surface);
  dc.move_to(1, 1);
  dc.line_to(4, 1);
  dc.line_to(4, 3);
  dc.line_to(1, 3);
  EXPECT_EQ(dc.position(), (Point{1, 3}));
  EXPECT_EQ(picture(surface),
            "......\n"
            ".####.\n"
            "....#.\n"
            "..###.\n"
            "......\n");
}

TEST(WideLine, IsRoundAndCentredOnOddWidths) {
  Surface surface(14, 11);
  draw_line(surface, {2, 2}, {6, 2}, line_pen(3));
  draw_line(surface, {4, 7}, {9, 7}, line_pen(5));
  EXPECT_EQ(picture(surface),
            "..............\n"
            ".#######......\n"
            ".#######......\n"
            ".#######......\n"
            "..............\n"
            "...########...\n"
            "..##########..\n"
            "..##########..\n"
            "..##########..\n"
            "...########...\n"
            "..............\n");
}

// Each case: a pen width, and the rows that a horizontal line at y 25 covers (and the
// columns that a vertical line at x 25 covers).
struct ThicknessCase {
  int width;
  int first;
  int last;
};

TEST(WideLine, CoversExactlyItsWidthAcrossTheLine) {
  const ThicknessCase cases[] = {
      {2, 25, 26},  // even widths lie half a pixel below and right of the path
      {3, 24, 26}, {4, 24, 27}, {5, 23, 27}, {32, 10, 41},
  };
  for (const ThicknessCase& c : cases) {
    Surface horizontal(60, 60);
    Surface vertical(60, 60);
    draw_line(horizontal, {5, 25}, {50, 25}, line_pen(c.width));
    draw_line(vertical, {25, 5}, {25, 50}, line_pen(c.width));
    for (int i = 0; i < 60; ++i) {
      const bool covered = c.first <= i && i <= c.last;
      EXPECT_EQ(horizontal.pixel(28, i) == kBlack, covered) << c.width << " row " << i;
      EXPECT_EQ(vertical.pixel(i, 28) == kBlack, covered) << c.width << " column " << i;
    }
  }
}

TEST(WideLine, TakesThePenColour) {
  Surface surface(9, 9);
  draw_line(surface, {2, 4}, {6, 4}, grey_pen(3));
  EXPECT_EQ(surface.pixel(4, 4), grey_pen(3).colour);
  EXPECT_EQ(surface.pixel(7, 3), grey_pen(3).colour);  // the cap includes the end
}

}  // namespace
}  // namespace sorami
