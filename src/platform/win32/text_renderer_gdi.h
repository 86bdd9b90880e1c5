// Platform's text_renderer: GDI's TextOutW into a small DIB section with a Japanese face at 16
// pixels (half-width characters 8 pixels wide, full-width 16), NONANTIALIASED_QUALITY, copied
// into the window surface, so that the surface holds only the text colour and the background
// where text was drawn. Window thread only.
#pragma once

#include "platform/ground.h"
#include "platform/window_system.h"

namespace sorami::win32 {

class TextRendererGdi final : public TextRenderer {
 public:
  static constexpr int kPixelSize = 16;

  TextRendererGdi();
  ~TextRendererGdi() override;
  TextRendererGdi(const TextRendererGdi&) = delete;
  TextRendererGdi& operator=(const TextRendererGdi&) = delete;

  Rect draw_text(MutablePixelView target, int x, int y, std::string_view utf8,
                 std::uint32_t text_colour, std::uint32_t background_colour) override;

 private:
  struct Gdi;
  Gdi* gdi_;
};

}  // namespace sorami::win32
