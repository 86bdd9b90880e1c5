// The overlay's windows never take a click or the focus: a plain X window of the test's own,
// placed under the panel's corner and the preview's outline, receives every press and release
// the replay sends there.
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <thread>

#include "platform/qt/overlay.h"
#include "qt_test_support.h"

namespace sorami::test {
namespace {

using Kind = PointerEventRecord::Kind;

class OverlayTest : public WindowTest {
 protected:
  // Finds a visible overlay window of the given type, or null. Being exposed is required as well,
  // since a widget counts as visible before the window system has put it on the screen.
  template <typename Widget>
  Widget* shown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* found = dynamic_cast<Widget*>(widget);
      if (found && found->isVisible() && found->windowHandle() &&
          found->windowHandle()->isExposed()) {
        return found;
      }
    }
    return nullptr;
  }
  // On the replay's thread, as the replay calls it.
  void from_monitor(const std::function<void()>& calls) { std::thread(calls).join(); }
};

TEST_F(OverlayTest, PressesUnderThePanelAndTheOutlineReachTheWindowBelow) {
  const Rect where = platform.screen_layout().bounds();
  ASSERT_EQ(where, (Rect{0, 0, 1920, 1080})) << "Xvfb's one monitor, as RandR lists it";
  const Size screen{where.width(), where.height()};
  // The target covers the largest area the panel may take in the bottom right corner, so its top
  // left corner is also the origin for the event positions checked below.
  const int left = screen.width - kOverlayPanelSize.width;
  const int top = screen.height - kOverlayPanelSize.height;
  const unsigned long target =
      x.create_window(left, top, kOverlayPanelSize.width, kOverlayPanelSize.height);
  const int line_y = screen.height - 20;
  const ScreenLine outline[] = {{{left, line_y}, {screen.width - 1, line_y}}};
  // The helper joins its thread while the GUI loop stands still, so show_overlay must return
  // without waiting for the GUI thread. The windows appear afterwards, during the wait below.
  from_monitor([&] {
    platform.show_overlay({"描き出し中　0%　残り 0:10\nはやさ 33ms　レイヤー1\nEscキー：キャンセル",
                           ScreenCorner::BottomRight,
                           {},
                           false,
                           outline});
  });
  qt::OverlayPanel* panel = nullptr;
  qt::OverlayOutline* line = nullptr;
  ASSERT_TRUE(wait_until([&] {
    panel = shown<qt::OverlayPanel>();
    line = shown<qt::OverlayOutline>();
    return panel && line;
  }));
  const QRect area = panel->geometry();
  // QRect counts its right edge as the last pixel inside, so a gap of 12 on a screen 1920 wide
  // puts it at 1907.
  EXPECT_EQ(area.right(), screen.width - 1 - 12);
  EXPECT_EQ(area.bottom(), screen.height - 1 - 12);
  EXPECT_LE(area.width(), kOverlayPanelSize.width);
  EXPECT_LE(area.height(), kOverlayPanelSize.height);

  // Both stand above the target on the screen: the press point shows the panel, the line's
  // point the outline.
  const Point under_panel{area.center().x(), area.center().y()};
  const Point under_line{left + 10, line_y};
  // The line runs at height 1060, level with the panel, whose bottom is at 1067. The point 10
  // pixels in from the target's left is clear of the panel only if the panel has shrunk to its
  // text, at least 23 pixels narrower than its maximum.
  ASSERT_TRUE(area.contains(QPoint(under_line.x, under_line.y)) == false);
  ASSERT_TRUE(wait_until([&] {
    // An exposed window may not have been painted yet, so the real screen pixels are compared: the
    // panel's background two pixels inside its corner, and the outline's colour on the line.
    // Without this the clicks could pass simply because nothing was in the way.
    return x.screen_pixels(area.left() + 2, area.top() + 2, 1, 1).at(0) == 0xfbfbf0u &&
           x.screen_pixels(under_line.x, under_line.y, 1, 1).at(0) == 0x8cb4f0u;
  })) << "the panel and the outline are on the screen";

  // One drag covers both windows: the press falls on the panel and the release on the outline.
  std::thread replay([&] {
    platform.move_pointer(under_panel);
    platform.set_left_button(true);
    platform.move_pointer(under_line);
    platform.set_left_button(false);
  });
  replay.join();
  const auto events = x.pointer_events_until_release(target, 3000);
  std::vector<PointerEventRecord> buttons;
  // Moves are left out because their number does not matter here; the button events alone are
  // counted.
  std::copy_if(events.begin(), events.end(), std::back_inserter(buttons),
               [](const PointerEventRecord& e) { return e.kind != Kind::Motion; });
  ASSERT_EQ(buttons.size(), 2u) << "the press and the release reached the window below";
  EXPECT_EQ(buttons[0].kind, Kind::Press);
  // Events carry positions relative to the target, so its corner is taken off the screen position.
  EXPECT_EQ(buttons[0].x, under_panel.x - left);
  EXPECT_EQ(buttons[0].y, under_panel.y - top);
  EXPECT_EQ(buttons[1].kind, Kind::Release);
  EXPECT_EQ(buttons[1].x, under_line.x - left);
  EXPECT_EQ(buttons[1].y, under_line.y - top);
  EXPECT_NE(QGuiApplication::focusWindow(), panel->windowHandle()) << "never the focus";
  EXPECT_NE(QGuiApplication::focusWindow(), line->windowHandle());

  // Hiding comes from the replay's thread too, and again the widgets change later, when the loop
  // runs.
  from_monitor([&] { platform.hide_overlay(); });
  EXPECT_TRUE(wait_until([&] { return !panel->isVisible() && !line->isVisible(); }));
}

TEST_F(OverlayTest, ThePanelStandsInTheCornerItIsToldAndTheOutlineGoesWithoutOne) {
  const ScreenLine outline[] = {{{100, 100}, {300, 300}}};
  from_monitor([&] { platform.show_overlay({"予告", ScreenCorner::TopLeft, {}, true, outline}); });
  ASSERT_TRUE(wait_until([&] { return shown<qt::OverlayPanel>() && shown<qt::OverlayOutline>(); }));
  EXPECT_EQ(shown<qt::OverlayPanel>()->geometry().topLeft(), QPoint(12, 12));
  // The panel starts at 12, so pixel 14 lies two inside its corner. The true passed above selects
  // the warning's colours.
  ASSERT_TRUE(wait_until([&] { return x.screen_pixels(14, 14, 1, 1).at(0) == 0xffe4d8u; }))
      << "a warning's colours";
  // A second call replaces the first without a hide between them: the panel moves across, and the
  // empty outline takes the old one off the screen.
  from_monitor([&] {
    platform.show_overlay({"描き出し中", ScreenCorner::TopRight, {}, false, {}});
  });
  ASSERT_TRUE(wait_until([&] {
    return shown<qt::OverlayOutline>() == nullptr &&
           shown<qt::OverlayPanel>()->geometry().right() == 1920 - 1 - 12;
  }));
  // In the corner of the area it is given: a monitor, or a room beside the drawing.
  const Rect monitor{500, 300, 1300, 900};
  // The area is given by its edges, not by a width and height, and it need not be a real monitor.
  from_monitor([&] {
    platform.show_overlay({"描き出し中", ScreenCorner::BottomLeft, monitor, false, {}});
  });
  // Polled because the old position stays until the loop has handled the call. The left edge goes
  // to 512 and the last row to 887, the bottom edge 900 being just outside the area.
  ASSERT_TRUE(wait_until([&] {
    const QRect g = shown<qt::OverlayPanel>()->geometry();
    return g.left() == 500 + 12 && g.bottom() == 900 - 1 - 12;
  }));
}

}  // namespace
}  // namespace sorami::test
