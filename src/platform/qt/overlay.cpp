#include "platform/qt/overlay.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <climits>

#include "platform/qt/utf8_text.h"

namespace sorami::qt {
namespace {

constexpr int kPanelMargin = 12;   // from the screen's edges
constexpr int kPanelPadding = 10;  // around the text
constexpr int kOutlineWidth = 2;
const QColor kPanelBackground(0xfb, 0xfb, 0xf0);
const QColor kWarningBackground(0xff, 0xe4, 0xd8);
const QColor kPanelBorder(0x60, 0x60, 0x60);
const QColor kOutlineColour(0x8c, 0xb4, 0xf0);  // faint beside black line art

QFont panel_font() {
  QFont font(QStringLiteral("IPAGothic"));
  font.setPixelSize(14);
  return font;
}

// Every monitor's screen, as far as the pointer can go: the panel sits in its corners.
QRect screen_rect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->virtualGeometry() : QRect(0, 0, 1920, 1080);
}

}  // namespace

Qt::WindowFlags pass_through_window_flags() {
  return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
         Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
         Qt::X11BypassWindowManagerHint;
}

OverlayPanel::OverlayPanel(const QString& title) : QWidget(nullptr, pass_through_window_flags()) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFont(panel_font());
  // Not begun like the main window's title, by which tools find the program's window.
  setWindowTitle(title);
}

void OverlayPanel::show_text(const QString& text, bool warning, ScreenCorner corner, Rect area) {
  place_text(text, warning, corner, area);
  if (!isVisible()) show();
  raise();
  update();
}

void OverlayPanel::place_text(const QString& text, bool warning, ScreenCorner corner, Rect area) {
  text_ = text;
  warning_ = warning;
  const QFontMetrics metrics(font());
  const QRect bounds = metrics.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text);
  const int width =
      std::min(bounds.width() + 2 * kPanelPadding, kOverlayPanelSize.width - kPanelMargin);
  const int height =
      std::min(bounds.height() + 2 * kPanelPadding, kOverlayPanelSize.height - kPanelMargin);
  const QRect screen =
      area.empty() ? screen_rect() : QRect(area.left, area.top, area.width(), area.height());
  const bool right = corner == ScreenCorner::TopRight || corner == ScreenCorner::BottomRight;
  const bool bottom = corner == ScreenCorner::BottomLeft || corner == ScreenCorner::BottomRight;
  const int x = right ? screen.right() + 1 - kPanelMargin - width : screen.left() + kPanelMargin;
  const int y = bottom ? screen.bottom() + 1 - kPanelMargin - height : screen.top() + kPanelMargin;
  setGeometry(x, y, width, height);
}

void OverlayPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), warning_ ? kWarningBackground : kPanelBackground);
  painter.setPen(kPanelBorder);
  // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is shrunk
  // by one to keep them in the window.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(Qt::black);
  painter.drawText(rect().adjusted(kPanelPadding, kPanelPadding, -kPanelPadding, -kPanelPadding),
                   Qt::AlignLeft | Qt::AlignTop, text_);
}

OverlayOutline::OverlayOutline(const QString& title)
    : QWidget(nullptr, pass_through_window_flags()) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setWindowTitle(title);
}

void OverlayOutline::show_lines(std::vector<ScreenLine> lines) {
  if (!place_lines(std::move(lines))) {
    hide();
    return;
  }
  if (!isVisible()) show();
  raise();
  update();
}

bool OverlayOutline::place_lines(std::vector<ScreenLine> lines) {
  const QRect screen = screen_rect();
  QRect box;
  for (const ScreenLine& line : lines) {
    box |= QRect(QPoint(std::min(line.from.x, line.to.x), std::min(line.from.y, line.to.y)),
                 QPoint(std::max(line.from.x, line.to.x), std::max(line.from.y, line.to.y)));
  }
  box = box.adjusted(-kOutlineWidth, -kOutlineWidth, kOutlineWidth, kOutlineWidth) & screen;
  if (box.isEmpty()) return false;
  for (ScreenLine& line : lines) {
    line.from = {line.from.x - box.x(), line.from.y - box.y()};
    line.to = {line.to.x - box.x(), line.to.y - box.y()};
  }
  lines_ = std::move(lines);
  setGeometry(box);
  // The window's shape is its lines: nothing else of the windows below is covered.
  QBitmap shape(box.size());
  shape.fill(Qt::color0);
  {
    QPainter painter(&shape);
    painter.setPen(QPen(Qt::color1, kOutlineWidth + 1));
    for (const ScreenLine& line : lines_) {
      painter.drawLine(line.from.x, line.from.y, line.to.x, line.to.y);
    }
  }
  setMask(shape);
  return true;
}

void OverlayOutline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(kOutlineColour, kOutlineWidth + 1));
  for (const ScreenLine& line : lines_) {
    painter.drawLine(line.from.x, line.from.y, line.to.x, line.to.y);
  }
}

namespace {

// The widget's picture, premultiplied, with what it leaves unpainted transparent.
void show_on(wayland::OverlaySurface& surface, QWidget& widget) {
  QImage picture(widget.size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  surface.show(reinterpret_cast<const std::uint32_t*>(picture.constBits()), picture.width(),
               picture.height(), widget.x(), widget.y());
}

}  // namespace

Overlay::Overlay(wayland::Connections* wayland) {
  if (!wayland) return;
  panel_surface_ = std::make_unique<wayland::OverlaySurface>(*wayland, "sorami-panel");
  outline_surface_ = std::make_unique<wayland::OverlaySurface>(*wayland, "sorami-outline");
}

Overlay::~Overlay() = default;

OverlayPanel& Overlay::made_panel() {
  constexpr ShownText kTitle{"描き出しの様子", "Draw-out progress"};
  if (!panel_) panel_ = std::make_unique<OverlayPanel>(text_of(kTitle.in(language_)));
  return *panel_;
}

OverlayOutline& Overlay::made_outline() {
  constexpr ShownText kTitle{"描き出しの予告", "Draw-out preview"};
  if (!outline_) outline_ = std::make_unique<OverlayOutline>(text_of(kTitle.in(language_)));
  return *outline_;
}

void Overlay::show(const QString& text, ScreenCorner corner, Rect area, bool warning,
                   std::vector<ScreenLine> outline) {
  OverlayPanel& shown_panel = made_panel();
  if (panel_surface_) {
    OverlayOutline& lines = made_outline();
    if (!outline.empty() && lines.place_lines(std::move(outline))) {
      show_on(*outline_surface_, lines);
    } else {
      outline_surface_->hide();
    }
    shown_panel.place_text(text, warning, corner, area);
    show_on(*panel_surface_, shown_panel);
    return;
  }
  if (outline.empty()) {
    if (outline_) outline_->hide();
  } else {
    made_outline().show_lines(std::move(outline));
  }
  shown_panel.show_text(text, warning, corner, area);
}

void Overlay::hide() {
  if (panel_) panel_->hide();
  if (outline_) outline_->hide();
  if (panel_surface_) panel_surface_->hide();
  if (outline_surface_) outline_surface_->hide();
}

}  // namespace sorami::qt
