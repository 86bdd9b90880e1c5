// The box renderer's pixels and widths, which other tests rely on to predict the window.
#include "platform/fake/box_text_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sorami {
namespace {

constexpr std::uint32_t kUntouched = 0x123456;
constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kPaper = 0xFFFFFF;

struct Canvas {
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kUntouched) {}
  MutablePixelView view() { return {pixels.data(), width, height, width}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

TEST(BoxTextRenderer, WidthsAreEightForAsciiAndSixteenOtherwise) {
  const struct {
    const char* text;
    int width;
  } cases[] = {{"", 0},
               {"About 66sec", 88},
               {"描き出し", 64},
               {"ﾌｧ", 32},
               {"a描 ", 32},
               {"\xff"
                "a",
                24}};  // a malformed byte is one wide cell
  for (const auto& c : cases) EXPECT_EQ(BoxTextRenderer::text_width(c.text), c.width) << c.text;
}

TEST(BoxTextRenderer, EachCodePointIsAnOutlineOnTheTextsBackground) {
  Canvas canvas(48, 20);
  BoxTextRenderer renderer;
  renderer.draw_text(canvas.view(), 2, 1, "A 描", kInk, kPaper);  // cells at 2, 10, 18; 32 wide
  // Each case: a pixel and the colour it must have.
  const struct {
    int x, y;
    std::uint32_t colour;
  } cases[] = {
      {2, 1, kPaper},      {3, 2, kInk},        {8, 2, kInk},
      {9, 2, kPaper},                                             // "A": columns 3 and 8
      {3, 15, kInk},       {5, 8, kPaper},      {3, 16, kPaper},  // its bottom row is y + 14
      {12, 8, kPaper},     {11, 2, kPaper},                       // the space: background only
      {19, 2, kInk},       {32, 2, kInk},       {32, 15, kInk},
      {25, 8, kPaper},     {33, 8, kPaper},  // "描"
      {1, 1, kUntouched},  {34, 1, kUntouched}, {2, 0, kUntouched},
      {2, 17, kUntouched},
  };
  for (const auto& c : cases) EXPECT_EQ(canvas.at(c.x, c.y), c.colour) << c.x << "," << c.y;
  ASSERT_EQ(renderer.drawn().size(), 1u);
  EXPECT_EQ(renderer.drawn()[0], (DrawnText{2, 1, "A 描", kInk, kPaper}));
}

TEST(BoxTextRenderer, TextOverTheEdgesIsClipped) {
  Canvas canvas(10, 10);
  BoxTextRenderer renderer;
  renderer.draw_text(canvas.view(), -4, -3, "AB", kInk, kPaper);
  EXPECT_EQ(canvas.at(0, 0), kPaper);
  EXPECT_EQ(canvas.at(2, 1), kInk) << "A's right column at -4 + 6; its top row, at -2, is cut";
  EXPECT_EQ(canvas.at(5, 5), kInk) << "B's left column at -4 + 8 + 1";
  EXPECT_EQ(canvas.at(9, 9), kPaper);
}

}  // namespace
}  // namespace sorami
