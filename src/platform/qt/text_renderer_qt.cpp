// Aliased Japanese text into the 0x00RRGGBB surface.
#include "platform/qt/text_renderer_qt.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstddef>

#include "platform/qt/utf8_text.h"

namespace sorami::qt {

TextRendererQt::TextRendererQt() : font_(QStringLiteral("IPAGothic")) {
  font_.setPixelSize(kPixelSize);
  font_.setStyleStrategy(QFont::NoAntialias);
  font_.setHintingPreference(QFont::PreferFullHinting);
}

// The returned rectangle is the text's whole box, not clipped to the target; a target without
// pixels or size gives an empty one and draws nothing.
Rect TextRendererQt::draw_text(MutablePixelView target, int x, int y, std::string_view utf8,
                               std::uint32_t text_colour, std::uint32_t background_colour) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return {};
  // The stride counts pixels, as the row arithmetic below shows, while QImage wants bytes per
  // line: 640 becomes 2560.
  QImage image(reinterpret_cast<uchar*>(target.pixels), target.width, target.height,
               static_cast<qsizetype>(target.stride) * 4, QImage::Format_RGB32);
  const QString text = text_of(utf8);
  const QFontMetrics metrics(font_);
  const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
  {
    // The inner scope ends the painter before the loop below edits the same pixels directly.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font_);
    painter.setClipRect(box);  // the text's box is all it may touch
    painter.fillRect(box, QColor::fromRgb(background_colour));
    painter.setPen(QColor::fromRgb(text_colour));
    // drawText takes the baseline, so the ascent is added to make y the top of the text.
    painter.drawText(x, y + metrics.ascent(), text);
  }
  // QPainter writes RGB32 pixels with an opaque alpha byte; the surface keeps the top byte 0.
  const QRect touched = box.intersected(image.rect());
  // QRect's bottom and right are inclusive, hence <=; a box wholly outside the image intersects to
  // an empty rectangle and the loop never runs.
  for (int row = touched.top(); row <= touched.bottom(); ++row) {
    std::uint32_t* line = target.pixels + static_cast<std::ptrdiff_t>(row) * target.stride;
    for (int column = touched.left(); column <= touched.right(); ++column) {
      line[column] &= 0x00FFFFFFu;
    }
  }
  // Right and bottom are exclusive here: x 10 and width 24 give 34, where QRect::right() would say
  // 33.
  return {box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
}

}  // namespace sorami::qt
