// The main window's messages, sizes and stacking.
#include "platform/qt/main_window.h"

#include <QtGui/qguiapplication_platform.h>
#include <QBitmap>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QString>
#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/qt/key_translation.h"
#include "platform/qt/utf8_text.h"

namespace sorami::qt {
namespace {

constexpr int kShrunkWidth = 100;
constexpr int kShrunkHeight = 32;
// How long a window manager may take to apply a new size before we go on without it.
constexpr int kWindowManagerWaitMs = 250;

// The character a press types, for the accelerators: the text Qt made of it, or the key
// itself for the printable ASCII keys that typed nothing.
char32_t typed_character(const QKeyEvent& event) {
  const QString text = event.text();
  if (!text.isEmpty()) return text.toUcs4().front();
  const int key = event.key();
  return key >= 0x20 && key < 0x7F ? static_cast<char32_t>(key) : 0;
}

_XDisplay* qt_display() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

// Qt's two-colour cursor: a set bit of the mask shows, the bitmap's bit picks black over white.
QCursor cursor_of(const CursorPicture& picture) {
  if (picture.rows.empty()) return QCursor(Qt::ArrowCursor);
  const int height = static_cast<int>(picture.rows.size());
  const int width = static_cast<int>(picture.rows.front().size());
  QImage bits(width, height, QImage::Format_Mono);
  QImage mask(width, height, QImage::Format_Mono);
  bits.fill(0);
  mask.fill(0);
  for (int y = 0; y < height; ++y) {
    const std::string_view row = picture.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < width && x < static_cast<int>(row.size()); ++x) {
      const char c = row[static_cast<std::size_t>(x)];
      bits.setPixel(x, y, c == 'X' ? 1 : 0);
      mask.setPixel(x, y, c == 'X' || c == '.' ? 1 : 0);
    }
  }
  return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), picture.hotspot.x,
                 picture.hotspot.y);
}

}  // namespace

MainWindow::MainWindow(const WindowDescription& description, const Keymap& keymap,
                       XConnections* connections, std::function<void()> close_requested)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      sink_(description.sink),
      accelerators_(description.accelerators.begin(), description.accelerators.end()),
      keymap_(keymap),
      connections_(connections),
      close_requested_(std::move(close_requested)),
      canvas_(new Canvas(*this, this)),
      eraser_cursor_(cursor_of(description.eraser_cursor)) {
  setWindowTitle(text_of(description.title));
  QIcon icon;
  for (const auto png : {description.large_icon_png, description.small_icon_png}) {
    QPixmap picture;
    if (picture.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                             static_cast<uint>(png.size()), "PNG")) {
      icon.addPixmap(picture);
    }
  }
  if (!icon.isNull()) setWindowIcon(icon);
  // The menu bar belongs in the window, not in a desktop's global menu.
  menuBar()->setNativeMenuBar(false);
  menus_ = std::make_unique<Menus>(*menuBar(), description.menu_bar, [this](int command) {
    Message message{MessageKind::Command};
    message.command = command;
    deliver(message);
  });
  setCentralWidget(canvas_);
  const Size size = description.client;
  canvas_->setFixedSize(size.width, size.height);
  setFixedSize(window_size_for(size));
}

// The canvas outlives this part of the window: Qt deletes the children afterwards, and a
// focus change on the way must not reach a window that is no more.
MainWindow::~MainWindow() {
  canvas_->stop_input();
}

void MainWindow::deliver(const Message& message) {
  if (!sink_) return;
  sink_->handle_message(message);
}

void MainWindow::request_paint() {
  if (paint_pending_ || !sink_) return;
  paint_pending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        paint_pending_ = false;
        deliver({MessageKind::Paint});
      },
      Qt::QueuedConnection);
}

MessageSink* MainWindow::retire() {
  MessageSink* sink = std::exchange(sink_, nullptr);
  hide();
  return sink;
}

void MainWindow::present(PixelView surface, Rect changed) {
  canvas_->show_surface(surface, changed);
}

bool MainWindow::key_down_at_message(int virtual_key) const {
  if (virtual_key < 0 || virtual_key > 255) return false;
  return key_state_[static_cast<std::size_t>(virtual_key)];
}

QSize MainWindow::window_size_for(Size size) const {
  const QMenuBar* bar = menuBar();
  const int for_width = bar->heightForWidth(size.width);
  const int menu_height = for_width >= 0 ? for_width : bar->sizeHint().height();
  const QStatusBar* notice = findChild<QStatusBar*>();
  const int notice_height = notice ? notice->sizeHint().height() : 0;
  return {size.width, menu_height + size.height + notice_height};
}

void MainWindow::fit_client_area(Size size) {
  const bool changed = shrunk_ || client_size() != size;
  if (!connections_ && shrunk_) {
    show();            // hidden for the replay (Wayland), and asked to come first again
    activateWindow();  // the compositor may refuse
  }
  // Raised first: a window manager handles the requests in order, so once the new size is
  // there, the raise is done too.
  raise();
  canvas_->setFixedSize(size.width, size.height);
  const QSize window_size = window_size_for(size);
  setFixedSize(window_size);
  shrunk_ = false;
  wait_until_applied(window_size);
  // Windows repaints a window whose size changed.
  if (changed) request_paint();
}

void MainWindow::lower_and_shrink() {
  // Wayland has no lowering, and the compositor places a window as it likes: hidden, it can
  // never catch the replay's events.
  if (!connections_) {
    hide();
    shrunk_ = true;
    QGuiApplication::sync();  // the compositor has the unmapping before the replay moves
    return;
  }
  lower();  // first, like the raise of fit_client_area
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  const int frame_width = outer.width() - inner.width();
  const int frame_height = outer.height() - inner.height();
  const QSize window_size(std::max(1, kShrunkWidth - frame_width),
                          std::max(1, kShrunkHeight - frame_height));
  setFixedSize(window_size);
  shrunk_ = true;
  wait_until_applied(window_size);
}

void MainWindow::wait_until_applied(QSize window_size) {
  if (!connections_) return;
  round_trip(qt_display());
  if (!isVisible()) return;
  wait_for_window_size(connections_->for_this_thread(), winId(), window_size.width(),
                       window_size.height(), kWindowManagerWaitMs);
}

void MainWindow::show_notice(const QString& text) {
  auto* line = new QLabel(text);
  line->setToolTip(text);
  statusBar()->addWidget(line, 1);
  statusBar()->setSizeGripEnabled(false);
}

void MainWindow::set_canvas_cursor(CanvasCursor cursor) {
  if (cursor == CanvasCursor::Eraser) {
    canvas_->setCursor(eraser_cursor_);
  } else {
    canvas_->unsetCursor();
  }
}

Size MainWindow::client_size() const {
  return {canvas_->width(), canvas_->height()};
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  close_requested_();
}

void MainWindow::set_modifier_state(Qt::KeyboardModifiers modifiers) {
  key_state_[sorami::vk::kShift] = modifiers.testFlag(Qt::ShiftModifier);
  key_state_[sorami::vk::kControl] = modifiers.testFlag(Qt::ControlModifier);
  key_state_[sorami::vk::kMenu] = modifiers.testFlag(Qt::AltModifier);
}

void MainWindow::key_event(const QKeyEvent& event, bool pressed) {
  if (!pressed && event.isAutoRepeat()) return;  // the repeat's release: the key is still down
  // The keypad's code depends on NumLock, which only Qt's key tells; other keys are known by
  // their keycode, whatever Shift makes them type.
  int code = 0;
  if (event.modifiers().testFlag(Qt::KeypadModifier)) code = virtual_key_from_qt(event.key(), true);
  if (code == 0) code = keymap_.virtual_key(static_cast<int>(event.nativeScanCode()));
  if (code == 0) code = virtual_key_from_qt(event.key(), false);

  const bool modifier_key =
      code == sorami::vk::kShift || code == sorami::vk::kControl || code == sorami::vk::kMenu;
  if (!modifier_key) set_modifier_state(event.modifiers());
  if (code != 0) key_state_[static_cast<std::size_t>(code)] = pressed;
  const bool alt_held = event.modifiers().testFlag(Qt::AltModifier);
  if (!pressed) {
    // The release of a key whose press was a KeyDown; Windows' system keys come up as such.
    if (key_press_outcome(code, alt_held, 0, {}).key_down) {
      Message message{MessageKind::KeyUp};
      message.key = code;
      deliver(message);
    }
    return;
  }
  const KeyPressOutcome outcome =
      key_press_outcome(code, alt_held, typed_character(event), accelerators_);
  if (outcome.key_down) {
    Message message{MessageKind::KeyDown};
    message.key = code;
    deliver(message);
  }
  if (outcome.command) {
    Message message{MessageKind::Command};
    message.command = *outcome.command;
    deliver(message);
  }
}

void MainWindow::mouse_event(MessageKind kind, int x, int y, Qt::KeyboardModifiers modifiers) {
  set_modifier_state(modifiers);
  Message message{kind};
  message.x = x;
  message.y = y;
  deliver(message);
}

void MainWindow::focus_lost() {
  key_state_.fill(false);
}

}  // namespace sorami::qt
