// Platform's text_renderer: QPainter on a QImage that wraps the window surface's own pixels,
// with IPA Gothic at 16 pixels (half-width characters 8 pixels wide, full-width 16, like the
// Japanese system font the status lines were laid out for), never antialiased, so that the
// surface holds only the text colour and the background where text was drawn.
#pragma once

#include <QFont>

#include "platform/ground.h"
#include "platform/window_system.h"

namespace sorami::qt {

class TextRendererQt final : public TextRenderer {
 public:
  static constexpr int kPixelSize = 16;

  TextRendererQt();

  Rect draw_text(MutablePixelView target, int x, int y, std::string_view utf8,
                 std::uint32_t text_colour, std::uint32_t background_colour) override;

  const QFont& font() const { return font_; }

 private:
  QFont font_;
};

}  // namespace sorami::qt
