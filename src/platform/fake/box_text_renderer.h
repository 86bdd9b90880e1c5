// A deterministic stand-in for a backend's font, so that tests can predict every pixel of a
// text and its width.
//
// Each code point takes one cell kHeight pixels high: kNarrowWidth wide for ASCII, kWideWidth
// for everything else (a byte that is not valid UTF-8 counts as one wide code point). The
// text's whole box, text_width() x kHeight from (x, y), is first filled with the background
// colour; then every code point except the space draws the one-pixel outline of its cell inset
// by one pixel in the text colour: columns x0 + 1 and x0 + w - 2, rows y + 1 and y + kHeight - 2
// for a cell at x0 of width w. Everything is clipped to the target.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ground.h"
#include "platform/window_system.h"

namespace sorami {

struct DrawnText {
  int x = 0;
  int y = 0;
  std::string utf8;
  std::uint32_t text_colour = 0;
  std::uint32_t background_colour = 0;
  friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

class BoxTextRenderer final : public TextRenderer {
 public:
  static constexpr int kNarrowWidth = 8;
  static constexpr int kWideWidth = 16;
  static constexpr int kHeight = 16;

  static int text_width(std::string_view utf8);

  Rect draw_text(MutablePixelView target, int x, int y, std::string_view utf8,
                 std::uint32_t text_colour, std::uint32_t background_colour) override;

  // Every text drawn, in order, so that tests can read what the window shows.
  std::vector<DrawnText> drawn() const;
  void clear_drawn();

 private:
  mutable std::mutex mutex_;
  std::vector<DrawnText> drawn_;
};

}  // namespace sorami
