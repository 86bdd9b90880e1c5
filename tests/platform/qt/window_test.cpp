// The main window: its frame, the client area the shell asks for, the surface shown 1:1 on
// the screen, lowering and shrinking for the replay, paints and closing.
#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "qt_test_support.h"

namespace sorami::test {
namespace {

using MainWindowTest = WindowTest;

// A surface whose every pixel differs from its neighbours, with a black frame on its edge.
std::vector<std::uint32_t> pattern(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      pixels[static_cast<std::size_t>(y) * width + x] =
          edge ? 0u
               : static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
                     static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 |
                     static_cast<std::uint32_t>((x + y) & 0xFF);
    }
  }
  return pixels;
}

TEST_F(MainWindowTest, TitleBarWithoutMaximiseAndASizeTheUserCannotChange) {
  EXPECT_EQ(window().windowTitle(), "Sorami");
  const Qt::WindowFlags flags = window().windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window().minimumSize(), window().maximumSize());
  EXPECT_EQ(platform.client_size(), (Size{900, 528}));
}

TEST_F(MainWindowTest, TheClientAreaIsExactlyTheSizeAskedFor) {
  platform.fit_client_area({1124, 700});
  EXPECT_EQ(platform.client_size(), (Size{1124, 700}));
  ASSERT_TRUE(wait_until([&] { return window().canvas().size() == QSize(1124, 700); }));
  const int menu_height = window().menuBar()->height();
  EXPECT_EQ(window().canvas().mapTo(&window(), QPoint(0, 0)), QPoint(0, menu_height));
  const WindowGeometry outer = x.geometry(window().winId());
  EXPECT_EQ(outer.width, 1124);
  EXPECT_EQ(outer.height, menu_height + 700);
}

TEST_F(MainWindowTest, ThePresentedSurfaceIsOnTheScreenPixelForPixel) {
  platform.fit_client_area({1124, 700});
  const std::vector<std::uint32_t> surface = pattern(1124, 700);
  platform.present({surface.data(), 1124, 700, 1124}, {0, 0, 1124, 700});
  const QPoint origin = canvas_origin();
  std::vector<std::uint32_t> screen;
  EXPECT_TRUE(wait_until([&] {
    screen = x.screen_pixels(origin.x(), origin.y(), 1124, 700);
    return screen == surface;
  })) << "the canvas at "
      << origin.x() << "," << origin.y() << " differs from the surface";
  // The frame's last column and row are the canvas's: nothing is scaled or cut.
  EXPECT_EQ(x.screen_pixels(origin.x() + 1123, origin.y() + 699, 1, 1).at(0), 0u);
}

// Only the rectangle a present names is copied to the screen; the rest keeps what it showed.
TEST_F(MainWindowTest, APresentShowsItsRectangleOnly) {
  std::vector<std::uint32_t> surface(900 * 528, 0xFFFFFF);
  platform.present({surface.data(), 900, 528, 900}, {0, 0, 900, 528});
  const QPoint origin = canvas_origin();
  ASSERT_TRUE(wait_until(
      [&] { return x.screen_pixels(origin.x() + 300, origin.y() + 100, 1, 1).at(0) == 0xFFFFFF; }));
  sink.during = [&](const Message&) {
    surface[100 * 900 + 200] = 0x0000FF;
    surface[100 * 900 + 300] = 0x0000FF;
    platform.present({surface.data(), 900, 528, 900}, {150, 90, 250, 110});
  };
  Message key{MessageKind::KeyDown};
  key.key = 'B';
  window().deliver(key);
  EXPECT_TRUE(wait_until(
      [&] { return x.screen_pixels(origin.x() + 200, origin.y() + 100, 1, 1).at(0) == 0xFF; }));
  EXPECT_EQ(x.screen_pixels(origin.x() + 300, origin.y() + 100, 1, 1).at(0), 0xFFFFFFu)
      << "outside the rectangle";
}

TEST_F(MainWindowTest, RepaintRequestsBecomeOnePaintMessage) {
  platform.request_repaint();
  platform.request_repaint();
  platform.request_repaint();
  EXPECT_TRUE(received(MessageKind::Paint).empty()) << "a paint comes from the event loop";
  wait_until([] { return false; }, 50);
  EXPECT_EQ(received(MessageKind::Paint).size(), 1u);
}

TEST_F(MainWindowTest, LoweredAndShrunkForTheReplayThenFittedAndRaisedAgain) {
  const unsigned long other = x.create_window(0, 0, 50, 50, true);
  auto below = [&] {
    const auto order = x.stacking();
    const auto ours = std::find(order.begin(), order.end(), x.top_level(window().winId()));
    const auto theirs = std::find(order.begin(), order.end(), x.top_level(other));
    return ours < theirs;
  };
  const QPoint position = window().pos();
  platform.lower_and_shrink();
  EXPECT_TRUE(below());
  EXPECT_EQ(window().frameGeometry().size(), QSize(100, 32));
  EXPECT_EQ(window().pos(), position);
  EXPECT_EQ(platform.client_size(), (Size{900, 528})) << "the client area keeps its size";
  sink.messages.clear();
  platform.fit_client_area({900, 528});
  EXPECT_FALSE(below());
  EXPECT_EQ(x.geometry(window().winId()).width, 900);
  EXPECT_TRUE(wait_until([&] { return !received(MessageKind::Paint).empty(); }))
      << "a window that grew back is repainted";
}

// Closing the window asks the shell, which destroys it when it may close.
TEST_F(MainWindowTest, TheTitleChangesAndClosingAsksTheShell) {
  platform.set_title("Sorami 42% 3:10");
  EXPECT_EQ(window().windowTitle(), "Sorami 42% 3:10");
  window().close();
  EXPECT_TRUE(wait_until([&] { return !sink.kinds().empty(); }));
  EXPECT_EQ(sink.kinds(), (std::vector<MessageKind>{MessageKind::CloseRequested}));
  EXPECT_TRUE(window().isVisible()) << "the shell decides";
  sink.messages.clear();
  platform.destroy_main_window();
  EXPECT_EQ(sink.kinds(), (std::vector<MessageKind>{MessageKind::Destroyed}));
  EXPECT_EQ(platform.client_size(), (Size{0, 0}));
  platform.destroy_main_window();  // once gone, gone: no second Destroyed
  EXPECT_EQ(sink.messages.size(), 1u);
}

// Each signal that would end the process closes the window as the user would, on the event
// loop (a closed terminal's SIGHUP would otherwise leave the replay's button down).
TEST(TerminationSignals, EachClosesTheWindowAsAQuitDoes) {
  XClient keeps_the_server;  // Xvfb resets, and refuses connections a moment, when none is left
  for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGALRM, SIGRTMIN}) {
    QtArguments arguments;
    QtPlatform platform(arguments.argc, arguments.argv);
    RecordingSink sink;
    ASSERT_TRUE(platform.create_main_window(test_window(&sink)));
    raise(sig);
    EXPECT_TRUE(wait_until([&] {
      return !sink.kinds().empty() && sink.kinds().back() == MessageKind::Destroyed;
    })) << strsignal(sig);
  }
}

TEST_F(MainWindowTest, TheEventLoopEndsWithTheCodeGiven) {
  QTimer::singleShot(0, [&] { platform.end_event_loop(7); });
  EXPECT_EQ(platform.run_event_loop(), 7);
  platform.end_event_loop(3);  // before the loop runs: it returns at once
  EXPECT_EQ(platform.run_event_loop(), 3);
}

// A desktop that scales its programs must not scale the canvas: what the user draws is what is
// replayed, pixel for pixel.
TEST(DevicePixels, ScalingAskedForByTheDesktopIsOff) {
  setenv("QT_SCALE_FACTOR", "2", 1);
  QtArguments arguments;
  QtPlatform platform(arguments.argc, arguments.argv);
  RecordingSink sink;
  ASSERT_TRUE(platform.create_main_window(test_window(&sink)));
  QWidget* window = QApplication::topLevelWidgets().front();
  EXPECT_EQ(window->devicePixelRatio(), 1);
  EXPECT_EQ(platform.client_size(), (Size{900, 528}));
  EXPECT_EQ(std::getenv("QT_SCALE_FACTOR"), nullptr);
}

}  // namespace
}  // namespace sorami::test
