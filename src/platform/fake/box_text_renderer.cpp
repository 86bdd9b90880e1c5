// Text as a row of box outlines, one per code point.
#include "platform/fake/box_text_renderer.h"

#include <algorithm>
#include <cstddef>

namespace sorami {
namespace {

struct CodePoint {
  bool ascii = false;
  bool space = false;
  std::size_t length = 1;  // bytes of UTF-8
};

// Only the length and the class of a code point matter here; a malformed sequence is one byte.
CodePoint next_code_point(std::string_view text) {
  // Reads the first byte unchecked, so the text must not be empty.
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {true, lead == ' ', 1};
  // The lead byte gives the length: 0xE3 means 3 bytes, while a stray continuation byte such as
  // 0x80 falls through to 1.
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 1;
  // The default CodePoint is one byte long and not ASCII, so a malformed or cut-off sequence takes
  // a wide cell and the caller still moves forward.
  if (length == 1 || length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return {};
  }
  return {false, false, length};
}

int cell_width(const CodePoint& c) {
  return c.ascii ? BoxTextRenderer::kNarrowWidth : BoxTextRenderer::kWideWidth;
}

// Clips each pixel by itself, so callers may pass coordinates outside the target; rows are stride
// pixels apart, which may differ from the width.
void put(MutablePixelView target, int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= target.width || y >= target.height) return;
  target.pixels[static_cast<std::ptrdiff_t>(y) * target.stride + x] = colour;
}

// The rectangle [x0, x1) x [y0, y1), clipped.
void fill(MutablePixelView target, int x0, int y0, int x1, int y1, std::uint32_t colour) {
  for (int y = std::max(y0, 0); y < std::min(y1, target.height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, target.width); ++x) put(target, x, y, colour);
  }
}

// Unlike fill, right and bottom are included: they are the last column and row drawn.
void outline(MutablePixelView target, int left, int top, int right, int bottom,
             std::uint32_t colour) {
  for (int x = left; x <= right; ++x) {
    put(target, x, top, colour);
    put(target, x, bottom, colour);
  }
  for (int y = top; y <= bottom; ++y) {
    put(target, left, y, colour);
    put(target, right, y, colour);
  }
}

}  // namespace

// Ends for any input, because each code point takes at least one byte and never more than remain.
int BoxTextRenderer::text_width(std::string_view utf8) {
  int width = 0;
  while (!utf8.empty()) {
    const CodePoint c = next_code_point(utf8);
    width += cell_width(c);
    utf8.remove_prefix(c.length);
  }
  return width;
}

Rect BoxTextRenderer::draw_text(MutablePixelView target, int x, int y, std::string_view utf8,
                                std::uint32_t text_colour, std::uint32_t background_colour) {
  {
    // The lock covers only the list of drawn texts; the pixels are written after it is released.
    const std::lock_guard hold(mutex_);
    drawn_.push_back({x, y, std::string(utf8), text_colour, background_colour});
  }
  const Rect box{x, y, x + text_width(utf8), y + kHeight};
  fill(target, box.left, box.top, box.right, box.bottom, background_colour);
  int cell_x = x;
  while (!utf8.empty()) {
    const CodePoint c = next_code_point(utf8);
    const int width = cell_width(c);
    // A space moves on but shows only background. Other boxes keep one pixel free on each side: a
    // cell 8 wide at x = 0 would be outlined from column 1 to 6.
    if (!c.space)
      outline(target, cell_x + 1, y + 1, cell_x + width - 2, y + kHeight - 2, text_colour);
    cell_x += width;
    utf8.remove_prefix(c.length);
  }
  return box;
}

// Returns a copy made under the lock, so later drawing cannot change what the caller holds.
std::vector<DrawnText> BoxTextRenderer::drawn() const {
  const std::lock_guard hold(mutex_);
  return drawn_;
}

void BoxTextRenderer::clear_drawn() {
  const std::lock_guard hold(mutex_);
  drawn_.clear();
}

}  // namespace sorami
