// What the window shows of the keys and the tools as the program runs on the fake platform: the
// shortcuts beside the menu items as key.ini binds them, the check on the mouse mode in force,
// the eraser's cursor over the canvas, and the draw-out keys another program holds.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_driver.h"
#include "commands/menu_bar.h"
#include "platform/fake/fake_platform.h"
#include "shell/app.h"

namespace sorami {
namespace {

struct WindowFeedbackTest : ::testing::Test {
  InFreshFolder folder{"sorami_window_feedback"};
  FakePlatform fake;
  std::unique_ptr<App> app;

  void run(const std::function<void()>& scenario) { EXPECT_EQ(run_app(fake, app, scenario), 0); }
  // A key-down with these keys down at the message, and their releases after it.
  void key(int virtual_key, const std::vector<int>& held = {}) {
    for (int k : held) fake.set_message_key_state(k, true);
    fake.deliver_key_down(virtual_key);
    for (int k : held) fake.set_message_key_state(k, false);
  }
  std::vector<int> checked_mouse_items() const {
    std::vector<int> checked;
    for (int item = 0; item < 6; ++item) {
      if (fake.menu_mark({popup::kMouse, item}) == MenuMark::Checked) checked.push_back(item);
    }
    return checked;
  }
};

// Each case: a menu item's place, and the shortcut it shows.
struct ShortcutCase {
  std::vector<int> path;
  std::string shown;
};

TEST_F(WindowFeedbackTest, MenusShowTheKeysAsKeyIniBindsThem) {
  // The box moves to Ctrl+Shift+B and layer 1's selection to F5; the rest keep their defaults.
  folder.write("key.ini",
               "[箱]\r\nkey=B\r\nShift=1\r\nCtrl=1\r\n[選レイヤ０]\r\nkey=#116\r\n"
               "[円]\r\nkey=#0\r\n");
  run([&] {
    const ShortcutCase cases[] = {
        {{popup::kMouse, 2}, "Ctrl+Shift+B"},  // rebound
        {{popup::kMouse, 3}, ""},              // bound to no key
        {{popup::kMouse, 1}, "P"},             // the fill key
        {{popup::kLayer, popup::kLayerSelect, popup::layer_item(0)}, "F5"},
        {{popup::kLayer, popup::kLayerShowHide, popup::layer_item(2)}, "Shift+3"},
        {{popup::kFile, 10}, "Alt+I"},  // the picture commands' letters
        {{popup::kHelp, 0}, "Alt+/"},
        {{popup::kFile, 2}, ""},  // saving has no key
    };
    for (const ShortcutCase& c : cases) {
      EXPECT_EQ(fake.menu_shortcut(c.path), c.shown) << c.path.back();
    }
  });
}

TEST_F(WindowFeedbackTest, TheMouseMenuChecksTheModeWhicheverWayItChanged) {
  run([&] {
    EXPECT_EQ(checked_mouse_items(), std::vector<int>{0}) << "the line mode at start-up";
    key('R');  // the box key
    EXPECT_EQ(checked_mouse_items(), std::vector<int>{2});
    key('R');  // again: back to the line mode
    EXPECT_EQ(checked_mouse_items(), std::vector<int>{0});
    command(fake, cmd::kToolModes[5]);
    EXPECT_EQ(checked_mouse_items(), std::vector<int>{5});
    key('S');  // vertical/horizontal, then underdrawing, which the menu does not list
    EXPECT_EQ(checked_mouse_items(), std::vector<int>{});
    command(fake, cmd::kToolModes[3]);
    EXPECT_EQ(checked_mouse_items(), std::vector<int>{3});
  });
}

TEST_F(WindowFeedbackTest, TheCanvasShowsTheEraserWhileShiftWouldErase) {
  run([&] {
    ASSERT_FALSE(fake.eraser_cursor().rows.empty());
    EXPECT_EQ(fake.canvas_cursor(), CanvasCursor::Arrow);
    fake.set_message_key_state(vk::kShift, true);
    fake.deliver_key_down(vk::kShift);
    EXPECT_EQ(fake.canvas_cursor(), CanvasCursor::Eraser);
    // The eraser stroke keeps the cursor after Shift goes up, until the button does.
    send(fake, MessageKind::ButtonDown, 100, 100);
    fake.set_message_key_state(vk::kShift, false);
    send(fake, MessageKind::KeyUp, 0, 0, vk::kShift);
    send(fake, MessageKind::PointerMove, 110, 100);
    EXPECT_EQ(fake.canvas_cursor(), CanvasCursor::Eraser);
    send(fake, MessageKind::ButtonUp, 110, 100);
    EXPECT_EQ(fake.canvas_cursor(), CanvasCursor::Arrow);
    // Shift with the box tool draws a box, not an erasure.
    key('R');
    fake.set_message_key_state(vk::kShift, true);
    send(fake, MessageKind::PointerMove, 120, 100);
    EXPECT_EQ(fake.canvas_cursor(), CanvasCursor::Arrow);
    fake.set_message_key_state(vk::kShift, false);
  });
}

// Resume and draw-out-at-the-same-place moved onto one chord that another program holds: it is
// named once, the keys still taken are taken.
TEST_F(WindowFeedbackTest, DrawOutKeysAnotherProgramHoldsAreSaidUnderTheCanvas) {
  folder.write("key.ini", "[同座標描出]\r\nkey=#19\r\nShift=1\r\nCtrl=0\r\n");
  fake.hold_chords_elsewhere({{vk::kPause, true, false}});
  run([&] {
    EXPECT_EQ(app->model().shell.note.view(),
              "描き出しのキー Shift+Pause は他のプログラムが押さえています");
    EXPECT_EQ(fake.grabbed_chords(), (std::vector<KeyChord>{{vk::kPause, false, false}}));
    std::ifstream log(folder.folder() / "log.txt");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, app->model().shell.note.view()) << "and in the log";
  });
}

}  // namespace
}  // namespace sorami
