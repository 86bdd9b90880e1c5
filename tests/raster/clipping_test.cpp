// Shapes that reach over the surface's edges: only their pixels on the surface are written,
// and those are the same as where the surface is large enough to hold the whole shape.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "picture.h"
#include "raster/colours.h"
#include "raster/drawing_context.h"

namespace sorami {
namespace {

struct ClippingCase {
  const char* name;
  std::function<void(DrawingContext&, int offset)> draw;
};

TEST(Clipping, EdgesCutShapesWithoutChangingThem) {
  const ClippingCase cases[] = {
      {"thin lines",
       [](DrawingContext& dc, int o) {
         dc.move_to(o - 50, o - 20);
         dc.line_to(o + 60, o + 40);
         dc.line_to(o + 3, o - 90);
         dc.line_to(o + 35, o + 7);
       }},
      {"far thin line",
       [](DrawingContext& dc, int o) {
         dc.move_to(o - 100000, o + 3);
         dc.line_to(o + 90000, o + 17);
       }},
      {"wide lines",
       [](DrawingContext& dc, int o) {
         dc.select_pen(line_pen(7));
         dc.move_to(o - 30, o + 10);
         dc.line_to(o + 50, o - 5);
         dc.line_to(o + 12, o + 60);
         dc.select_pen(line_pen(4));
         dc.line_to(o + 1, o + 1);
       }},
      {"rectangles",
       [](DrawingContext& dc, int o) {
         dc.rectangle(o - 5, o - 5, o + 10, o + 8);
         dc.select_pen(line_pen(5));
         dc.rectangle(o + 25, o + 12, o + 70, o + 50);
         dc.rectangle(o, o, o + 1, o + 1);
       }},
      {"ellipses",
       [](DrawingContext& dc, int o) {
         dc.ellipse(o - 20, o - 9, o + 15, o + 30);
         dc.select_pen(line_pen(6));
         dc.ellipse(o + 20, o - 40, o + 90, o + 28);
       }},
  };
  constexpr int kSmall = 32;
  constexpr int kOffset = 200;
  for (const ClippingCase& c : cases) {
    Surface small(kSmall, kSmall);
    DrawingContext small_dc(small);
    c.draw(small_dc, 0);
    Surface large(2 * kOffset + kSmall, 2 * kOffset + kSmall);
    DrawingContext large_dc(large);
    c.draw(large_dc, kOffset);
    const std::string seen = picture(small);
    EXPECT_NE(seen.find('#'), std::string::npos) << c.name << " misses the small surface";
    EXPECT_EQ(seen, picture(large, kOffset, kOffset, kOffset + kSmall, kOffset + kSmall)) << c.name;
  }
}

// Coordinates anywhere in the int range: lines and rectangles are clamped to a million pixels
// and ellipses to sixteen thousand, all far outside the surface.
TEST(Clipping, ExtremeCoordinatesAreClampedFarOutside) {
  const std::string white = picture(Surface(20, 20));
  Surface surface(20, 20);
  DrawingContext dc(surface);
  dc.select_pen(line_pen(9));

  surface.fill_rect(0, 0, 20, 20, kTestGrey);
  dc.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(picture(surface), white);  // all of it inside

  surface.fill_rect(0, 0, 20, 20, kTestGrey);
  dc.ellipse(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  EXPECT_EQ(picture(surface), white);

  dc.move_to(INT_MAX, 10);
  dc.line_to(INT_MIN, 10);
  DrawingContext thin(surface);
  thin.move_to(INT_MIN, INT_MIN);
  thin.line_to(INT_MAX, INT_MAX);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(surface.pixel(i, i), kBlack) << i;
    EXPECT_EQ(surface.pixel(i, 6), kBlack) << i;  // the wide line covers rows 6 to 14
    EXPECT_EQ(surface.pixel(i, 14), kBlack) << i;
  }
}

}  // namespace
}  // namespace sorami
