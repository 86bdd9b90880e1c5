#include "raster/drawing_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picture.h"
#include "raster/colours.h"

namespace sorami {
namespace {

// Records what it was asked to draw and marks the pixel at the text's corner, to show
// where it drew.
struct TextCall {
  MutablePixelView target;
  int x = 0;
  int y = 0;
  std::string text;
  std::uint32_t text_colour = 0;
  std::uint32_t background_colour = 0;
};

// Writes its one marker pixel without a bounds test, so the text's corner must lie on the target.
class RecordingTextRenderer : public TextRenderer {
 public:
  Rect draw_text(MutablePixelView target, int x, int y, std::string_view utf8,
                 std::uint32_t text_colour, std::uint32_t background_colour) override {
    calls.push_back(TextCall{target, x, y, std::string(utf8), text_colour, background_colour});
    target.pixels[y * target.stride + x] = text_colour;
    return {x, y, x + 1, y + 1};
  }

  std::vector<TextCall> calls;
};

TEST(DrawingContext, StartsWithTheThinBlackPenAtTheOrigin) {
  Surface surface(5, 2);
  DrawingContext dc(surface);
  EXPECT_EQ(dc.pen(), thin_pen());
  EXPECT_EQ(dc.position(), (Point{0, 0}));
  // The end pixel is left out: from 0 to 3 only columns 0 to 2 turn black.
  dc.line_to(3, 0);
  EXPECT_EQ(picture(surface), "###..\n.....\n");
}

TEST(DrawingContext, TwoOnOneSurfaceKeepTheirOwnPenAndPosition) {
  Surface surface(12, 9);
  DrawingContext tools(surface);
  tools.select_pen(grey_pen(3));
  tools.move_to(2, 2);

  DrawingContext repaint(surface);
  repaint.move_to(8, 7);
  repaint.line_to(11, 7);
  EXPECT_EQ(surface.pixel(9, 7), kBlack);  // the repaint's thin pen, not the tools' grey one

  EXPECT_EQ(tools.pen(), grey_pen(3));
  EXPECT_EQ(tools.position(), (Point{2, 2}));
  tools.line_to(5, 2);
  // Row 3 is off the path at y 2, but a pen of width 3 covers rows 1 to 3, so this shows that the
  // width was kept as well as the colour.
  EXPECT_EQ(surface.pixel(3, 3), grey_pen(3).colour);
  EXPECT_EQ(repaint.position(), (Point{11, 7}));
  EXPECT_EQ(repaint.pen(), thin_pen());
}

TEST(DrawingContext, ShapesLeaveTheCurrentPositionAlone) {
  Surface surface(20, 20);
  DrawingContext dc(surface);
  dc.move_to(3, 4);
  dc.rectangle(5, 5, 10, 10);
  dc.ellipse(11, 11, 19, 17);
  dc.set_pixel(1, 1, kBlack);
  // Starts in the bottom left corner and spreads around the shapes, so it also shows that the
  // rectangle's outline is closed.
  dc.flood_fill(0, 19, kTestGrey);
  EXPECT_EQ(dc.position(), (Point{3, 4}));
  EXPECT_EQ(surface.pixel(1, 1), kBlack);
  EXPECT_EQ(surface.pixel(0, 19), kTestGrey);
  EXPECT_EQ(surface.pixel(6, 6), kWhite);  // inside the box, held by its outline
}

TEST(DrawingContext, DrawsTextBlackOnWhiteIntoTheSurface) {
  Surface surface(40, 30);
  // Shrinking keeps the row length of the first size, so the renderer must be given a width of 30
  // with a stride of 40. A target whose stride was taken from its width would put the text on the
  // wrong pixels.
  surface.resize(30, 20);
  DrawingContext dc(surface);
  RecordingTextRenderer renderer;
  dc.draw_text(8, 6, "layer 1", renderer);
  ASSERT_EQ(renderer.calls.size(), 1u);
  const TextCall& call = renderer.calls[0];
  EXPECT_EQ(call.x, 8);
  EXPECT_EQ(call.y, 6);
  EXPECT_EQ(call.text, "layer 1");
  EXPECT_EQ(call.text_colour, kBlack);
  EXPECT_EQ(call.background_colour, kWhite);
  EXPECT_EQ(call.target.width, 30);
  EXPECT_EQ(call.target.height, 20);
  EXPECT_EQ(call.target.stride, 40);
  EXPECT_EQ(surface.pixel(8, 6), kBlack);
}

// Fills the text's box, 6 pixels a character and 9 high, with a pattern that tells its rows
// and columns apart, cut to the target as a real renderer cuts it.
class PatternTextRenderer : public TextRenderer {
 public:
  Rect draw_text(MutablePixelView target, int x, int y, std::string_view utf8,
                 std::uint32_t text_colour, std::uint32_t background_colour) override {
    const Rect box{x, y, x + 6 * static_cast<int>(utf8.size()), y + 9};
    for (int j = std::max(box.top, 0); j < std::min(box.bottom, target.height); ++j) {
      for (int i = std::max(box.left, 0); i < std::min(box.right, target.width); ++i) {
        // Ink falls where the column and row offsets from the text's corner differ by a multiple
        // of five, such as (1, 1) or (6, 1). The offsets count from the uncut corner, so a clip
        // that moved the text's start would change the pattern.
        const bool ink = ((i - x) * 7 + (j - y) * 3) % 5 == 0;
        target.pixels[j * target.stride + i] = ink ? text_colour : background_colour;
      }
    }
    return box;
  }
};

// The scene for both sides of the comparison: lines that cross or leave the surface in several
// directions at three pen widths, outlines, a single pixel and text. Its last text starts at x -5
// and reaches row 30, so the left and bottom edges of a 40 by 30 surface cut it.
void draw_everything(Surface& surface, Rect clip) {
  DrawingContext dc(surface);
  dc.clip_to(clip);
  PatternTextRenderer renderer;
  const Point ends[][2] = {{{-20, 3}, {70, 27}}, {{39, 0}, {0, 29}},  {{12, -40}, {14, 80}},
                           {{2, 2}, {37, 5}},    {{30, 25}, {-3, 1}}, {{20, 14}, {21, 14}}};
  for (const int width : {1, 3, 6}) {
    dc.select_pen(line_pen(width));
    for (const auto& [from, to] : ends) dc.line(from, to);
  }
  dc.select_pen(thin_pen());
  dc.rectangle(3, 4, 25, 18);
  dc.select_pen(line_pen(3));
  dc.rectangle(20, 10, 45, 35);
  dc.set_pixel(17, 12, kTestGrey);
  dc.draw_text(4, 6, "clipped", renderer);
  dc.draw_text(-5, 22, "text", renderer);
}

// Within the clip a context draws the very pixels it draws without one; outside, nothing.
TEST(DrawingContext, AClipKeepsThePixelsWithinAndLeavesTheRestAlone) {
  // Besides clips inside the surface there are two that reach over its corners, an empty one (left
  // equals right) and one wholly to its right; under those last two no pixel may change.
  const Rect clips[] = {{5, 4, 30, 20},   {0, 10, 40, 13},  {17, 0, 18, 30}, {-5, -5, 8, 6},
                        {35, 25, 60, 50}, {10, 10, 10, 20}, {50, 0, 60, 10}};
  // Neither black nor white, so a stray white pixel from a text's background is noticed as well as
  // a black one.
  const std::uint32_t untouched = rgb(1, 2, 3);
  Surface whole(40, 30);
  whole.fill_rect(0, 0, 40, 30, untouched);
  draw_everything(whole, kUnclipped);
  for (const Rect clip : clips) {
    Surface clipped(40, 30);
    clipped.fill_rect(0, 0, 40, 30, untouched);
    draw_everything(clipped, clip);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool within = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        ASSERT_EQ(clipped.pixel(x, y), within ? whole.pixel(x, y) : untouched)
            << x << "," << y << " in " << clip.left << "," << clip.top << "," << clip.right << ","
            << clip.bottom;
      }
    }
  }
}

}  // namespace
}  // namespace sorami
