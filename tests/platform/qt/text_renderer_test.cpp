// Japanese text drawn into the surface: IPA Gothic, aliased, only the two colours in its box.
#include <QFontInfo>
#include <QRawFont>
#include <set>
#include <vector>

#include "platform/qt/text_renderer_qt.h"
#include "qt_test_support.h"

namespace sorami::test {
namespace {

// A colour that no test draws with, so a pixel still holding it was never written.
constexpr std::uint32_t kUntouched = 0x123456;

struct Surface {
  int width = 300;
  int height = 40;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(300 * 40, kUntouched);
  // The view points into this surface's own pixels, so the surface must outlive it. The last value
  // is the stride, here equal to the width.
  MutablePixelView view() { return {pixels.data(), width, height, width}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

using TextRenderer = PlatformTest;

TEST_F(TextRenderer, TheFontIsIpaGothicAndCoversTheStatusTexts) {
  qt::TextRendererQt renderer;
  EXPECT_EQ(QFontInfo(renderer.font()).family(), "IPAGothic");
  // QRawFont looks in this one font, without the substitutes Qt would otherwise fall back on, so a
  // missing character shows up here.
  const QRawFont raw = QRawFont::fromFont(renderer.font());
  for (const QChar c : QStringLiteral("記憶したマウス座標描き出しボタンはｱﾌﾟﾘ中断再開")) {
    EXPECT_TRUE(raw.supportsCharacter(c)) << static_cast<int>(c.unicode());
  }
}

TEST_F(TextRenderer, TextIsAliasedBlackOnOpaqueWhiteInsideItsBoxOnly) {
  Surface surface;
  platform.text_renderer().draw_text(surface.view(), 10, 5, "記憶した ab", 0x000000, 0xFFFFFF);
  // Four full-width characters of 16 pixels, a blank and two letters of 8.
  const int right = 10 + 4 * 16 + 3 * 8;
  std::set<std::uint32_t> colours;
  int black = 0;
  for (int row = 0; row < surface.height; ++row) {
    for (int column = 0; column < surface.width; ++column) {
      const std::uint32_t pixel = surface.at(column, row);
      // The box covers columns 10 to 97 and rows 5 to 20. Pixels to its left, to its right and
      // above it must be untouched.
      if (column >= 10 && column < right && row >= 5 && row < 5 + 16) {
        colours.insert(pixel);
        black += pixel == 0;
      } else if (column < 10 || column >= right || row < 5) {
        EXPECT_EQ(pixel, kUntouched) << column << "," << row;
      }
    }
  }
  // Equality demands that both colours occur as well as that no third one does; a smoothed edge
  // would add a grey.
  EXPECT_EQ(colours, (std::set<std::uint32_t>{0x000000, 0xFFFFFF})) << "no greys, no alpha";
  EXPECT_GT(black, 100);
  EXPECT_NE(surface.at(right - 1, 5), kUntouched) << "the box reaches the last letter's cell";
}

TEST_F(TextRenderer, TextIsClippedToTheSurface) {
  Surface surface;
  // Four characters of 16 pixels starting at (280, 30) would reach column 343 and row 45, so the
  // text runs over both the right edge and the bottom edge of the 300 by 40 surface.
  platform.text_renderer().draw_text(surface.view(), 280, 30, "記憶した", 0x0000FF, 0xFFFFFF);
  // The pixel just left of the text stays as it was, while the surface's very last pixel is drawn.
  EXPECT_EQ(surface.at(279, 35), kUntouched);
  EXPECT_NE(surface.at(299, 39), kUntouched);
}

// A repaint that composes only part of the window hands the renderer that part alone, with the
// text's position moved to match: the glyphs must land on the same pixels.
TEST_F(TextRenderer, APartOfTheSurfaceGetsTheSamePixelsAsTheWhole) {
  Surface whole;
  platform.text_renderer().draw_text(whole.view(), 10, 5, "記憶したマウス ab", 0x000000, 0xFFFFFF);
  struct Part {
    int left, top, right, bottom;
  };
  // The first part is the whole surface. The second cuts through the text on all sides, its left
  // edge at 23 inside the first character's columns 10 to 25; the third starts inside the third
  // character and ends above the text's lower rows.
  for (const Part part : {Part{0, 0, 300, 40}, Part{23, 11, 70, 19}, Part{47, 0, 300, 9}}) {
    Surface clipped;
    MutablePixelView view = clipped.view();
    // Only the start moves; the stride stays 300, so each row of the part still steps by a full
    // row of the surface. The part at (23, 11) starts at pixel 11 * 300 + 23 = 3323.
    view.pixels += part.top * view.stride + part.left;
    view.width = part.right - part.left;
    view.height = part.bottom - part.top;
    // The position may become negative: for the part at (23, 11) the text starts at (-13, -6), and
    // the renderer must clip it there too.
    platform.text_renderer().draw_text(view, 10 - part.left, 5 - part.top, "記憶したマウス ab",
                                       0x000000, 0xFFFFFF);
    for (int row = 0; row < clipped.height; ++row) {
      for (int column = 0; column < clipped.width; ++column) {
        const bool within =
            column >= part.left && column < part.right && row >= part.top && row < part.bottom;
        // Pixels outside the part are checked as well, so drawing beyond the view's width or
        // height fails even though that memory belongs to the surface.
        ASSERT_EQ(clipped.at(column, row), within ? whole.at(column, row) : kUntouched)
            << column << "," << row << " in the part from " << part.left << "," << part.top;
      }
    }
  }
}

}  // namespace
}  // namespace sorami::test
