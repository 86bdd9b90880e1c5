/*
 * Checks a Surface as a room of pixels fixed when it is made, behind a size that can shrink and
 * grow back within it. Results are read as rows of characters through picture(), or straight from
 * a view's pixels where clipped reads would not reach. No test shares state with another.
 */
#include "raster/surface.h"

#include <gtest/gtest.h>

#include "picture.h"
#include "raster/colours.h"

namespace sorami {
namespace {

TEST(Surface, StartsWhiteAtItsFullRoom) {
  Surface surface(6, 4);
  EXPECT_EQ(surface.width(), 6);
  EXPECT_EQ(surface.height(), 4);
  EXPECT_EQ(picture(surface), "......\n......\n......\n......\n");
}

TEST(Surface, OutsideReadsWhiteAndTakesNoWrites) {
  Surface surface(4, 3);
  surface.fill_rect(0, 0, 4, 3, kBlack);
  const Point outside[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {-100000, 100000}};
  for (const Point p : outside) {
    surface.set_pixel(p.x, p.y, kTestGrey);
    EXPECT_EQ(surface.pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
  }
  surface.fill_row(1, -10, 10, kTestGrey);
  surface.fill_row(-1, 0, 4, kWhite);
  surface.fill_rect(-5, 2, 2, 50, kWhite);
  // Row 1 is grey only across its four pixels, row -1 changes nothing, and the last rectangle is
  // cut to x 0 and 1 of row 2.
  EXPECT_EQ(picture(surface), "####\noooo\n..##\n");
}

TEST(Surface, ColoursAreRedGreenBlueFromTheTop) {
  EXPECT_EQ(rgb(0x12, 0x34, 0x56), 0x00123456u);
  EXPECT_EQ(kWhite, 0x00FFFFFFu);
  EXPECT_EQ(kBlack, 0u);
}

TEST(Surface, ResizeStaysWithinItsRoomAndUncoversWhite) {
  Surface surface(8, 6);
  surface.fill_rect(0, 0, 8, 6, kBlack);
  surface.resize(3, 2);
  EXPECT_EQ(surface.width(), 3);
  EXPECT_EQ(surface.height(), 2);
  // Drawing now clips at the smaller size: the room beyond it keeps its pixels.
  surface.fill_row(1, 0, 8, kTestGrey);
  const MutablePixelView room = surface.mutable_view();
  // Index 1 * 8 + 3 = 11 is the first pixel right of the three in use, still black from before the
  // resize.
  EXPECT_EQ(room.pixels[1 * room.stride + 3], kBlack);

  surface.resize(100, 4);  // wider than the room: clamped
  EXPECT_EQ(surface.width(), 8);
  EXPECT_EQ(surface.height(), 4);
  // The 3 by 2 corner survives; everything uncovered is white, although black lay there.
  EXPECT_EQ(picture(surface),
            "###.....\n"
            "ooo.....\n"
            "........\n"
            "........\n");

  const PixelView view = surface.view();
  EXPECT_EQ(view.width, 8);
  EXPECT_EQ(view.height, 4);
  EXPECT_EQ(view.stride, 8);
  EXPECT_EQ(view.pixels[1 * view.stride + 2], kTestGrey);

  surface.resize(-1, -1);
  EXPECT_EQ(surface.width(), 0);
  EXPECT_EQ(surface.height(), 0);
}

TEST(Surface, ViewsShareTheRowsOfTheRoom) {
  Surface surface(5, 4);
  surface.resize(2, 3);
  MutablePixelView view = surface.mutable_view();
  EXPECT_EQ(view.width, 2);
  EXPECT_EQ(view.height, 3);
  EXPECT_EQ(view.stride, 5);
  // The stride is the room's 5, not the width 2, so (1, 2) is index 11.
  view.pixels[2 * view.stride + 1] = kBlack;
  EXPECT_EQ(surface.pixel(1, 2), kBlack);
}

TEST(Surface, ClearMakesEveryPixelWhite) {
  Surface surface(3, 2);
  surface.fill_rect(0, 0, 3, 2, kTestGrey);
  surface.clear();
  EXPECT_EQ(picture(surface), "...\n...\n");
}

}  // namespace
}  // namespace sorami
