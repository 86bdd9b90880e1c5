// The fake main window: what it keeps of its description, the messages it delivers, and the
// logs of title, size, lowering and menu marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "recording_sink.h"

namespace sorami {
namespace {

// Checks the fake window on a single thread by comparing what a RecordingSink received and what
// the fake logged. A test opens the window with or without a sink, calls the fake as a program
// would, then reads the records back. Calls take effect at once here, except that the paint for a
// repaint request waits for pump(). A sink can also act from inside a delivery through its during
// hook, which is how messages end the event loop. Logged times are counted from the fake clock's
// start value, held in this constant.
constexpr std::uint64_t kStart = FakePlatform::kDefaultStartMs;

// Positions count the separator, so the last item is at index 2 although it is the second command.
// Its true flag makes it start out disabled, which the menu test relies on.
const MenuItem kSpeedItems[] = {
    {MenuItemKind::Command, "はやい", 201, false, {}},
    {MenuItemKind::Separator, "", 0, false, {}},
    {MenuItemKind::Command, "デバッグ", 202, true, {}},
};
// Has a single popup, so the item paths in the menu test begin with 0. Both tables have static
// storage because the window refers to them instead of copying them.
const MenuItem kMenuBar[] = {
    {MenuItemKind::Popup, "はやさ", 0, false, kSpeedItems},
};

TEST(FakeWindow, CreationKeepsACopyOfTheDescriptionAndDeliversCreated) {
  FakePlatform fake;
  RecordingSink sink;
  std::string title = "Sorami";
  std::string class_name = "SORAMI";
  const Accelerator accelerators[] = {{true, U'x', 105}};
  const std::byte large[4]{}, small[2]{};
  ASSERT_TRUE(fake.create_main_window(
      {title, class_name, kMenuBar, accelerators, large, small, 900, 528, &sink, {}}));
  // Changes the caller's strings after creation. A window that had kept mere views of them would
  // no longer report "Sorami" below.
  title = "overwritten";
  class_name = "overwritten";
  const auto window = fake.created_window();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->title, "Sorami");
  EXPECT_EQ(window->class_name, "SORAMI");
  // Compared by address: the menu table is shared with the caller, unlike the strings, and so has
  // to outlive the window.
  EXPECT_EQ(window->menu_bar.data(), kMenuBar);
  ASSERT_EQ(window->accelerators.size(), 1u);
  EXPECT_EQ(window->accelerators[0].command, 105);
  // The size of the array named small. The large one has 4 bytes, so mixing up the two icons would
  // show.
  EXPECT_EQ(window->small_icon_bytes, 2u);
  EXPECT_EQ(fake.client_size(), (Size{900, 528}));
  EXPECT_EQ(fake.title(), "Sorami");
  EXPECT_EQ(sink.kinds(), std::vector<MessageKind>{MessageKind::Created});
  EXPECT_TRUE(fake.window_open());
}

TEST(FakeWindow, AFailedCreationLeavesNoWindow) {
  FakePlatform fake;
  RecordingSink sink;
  // Has to come before the creation it is meant to fail.
  fake.fail_window_creation();
  EXPECT_FALSE(fake.create_main_window(test_window(&sink)));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(fake.window_open());
  // With no window, deliver() answers false and the sink gets nothing.
  EXPECT_FALSE(fake.deliver({MessageKind::Paint}));
}

TEST(FakeWindow, DestroyedIsDeliveredOnceAndNothingAfterIt) {
  FakePlatform fake;
  RecordingSink sink;
  sink.during = [&](const Message& m) {
    // Ends the loop from inside the delivery, before run_event_loop is called. The request is
    // kept, and the later run returns with its code.
    if (m.kind == MessageKind::Destroyed) fake.end_event_loop(0);
  };
  fake.create_main_window(test_window(&sink));
  fake.destroy_main_window();
  // The second call finds no window and must not deliver Destroyed again.
  fake.destroy_main_window();
  EXPECT_FALSE(fake.deliver({MessageKind::Paint}));
  EXPECT_EQ(sink.kinds(), (std::vector<MessageKind>{MessageKind::Created, MessageKind::Destroyed}));
  EXPECT_FALSE(fake.window_open());
  EXPECT_EQ(fake.run_event_loop(), 0);
}

TEST(FakeWindow, TheEventLoopReturnsTheCodeItWasEndedWith) {
  FakePlatform fake;
  RecordingSink sink;
  fake.create_main_window(test_window(&sink));
  // In this mode a loop that nobody ends returns 0 instead of blocking.
  EXPECT_EQ(fake.run_event_loop(), 0) << "never ended";
  sink.during = [&](const Message& m) {
    if (m.kind == MessageKind::Command) fake.end_event_loop(m.command);
  };
  // The hook runs inside the next run_event_loop. It delivers command 3, the sink passes that
  // number to end_event_loop, and the loop returns it.
  fake.on_event_loop([&] {
    Message quit{MessageKind::Command};
    quit.command = 3;
    fake.deliver(quit);
  });
  EXPECT_EQ(fake.run_event_loop(), 3);
  EXPECT_EQ(fake.exit_code(), 3);
}

TEST(FakeWindow, ARepaintRequestGivesOnePaintAtTheNextPump) {
  FakePlatform fake;
  RecordingSink sink;
  fake.create_main_window(test_window(&sink));
  fake.request_repaint();
  // Both requests are counted but they merge into one paint, which the first pump delivers. The
  // second pump finds nothing left to paint.
  fake.request_repaint();
  EXPECT_EQ(fake.repaint_requests(), 2);
  fake.pump();
  fake.pump();
  EXPECT_EQ(sink.kinds(), (std::vector<MessageKind>{MessageKind::Created, MessageKind::Paint}));
}

// The sink presents; the fake, like the backends, never does so by itself, and shows only the
// rectangle each present names.
TEST(FakeWindow, APresentShowsItsRectangleAndNothingElse) {
  FakePlatform fake;
  RecordingSink sink;
  fake.create_main_window(test_window(&sink));
  // The recording sink does not present in answer to the paint, so the count must stay at 0.
  fake.deliver({MessageKind::Paint});
  EXPECT_EQ(fake.present_count(), 0);
  // The third value of each row is padding. Pixel (1, 1) is at index 1 * 3 + 1 = 4 and holds 5;
  // reading with the width 2 as stride would give index 3 and the value 4.
  std::uint32_t pixels[6] = {1, 2, 3, 4, 5, 6};  // 2 x 2, stride 3
  fake.present({pixels, 2, 2, 3}, {1, 0, 2, 2});
  EXPECT_EQ(fake.present_count(), 1);
  EXPECT_EQ(fake.last_presented().pixels, pixels);
  // The rectangle starts at column 1, so column 0 keeps the white it had before the present.
  EXPECT_EQ(fake.screen_pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(fake.screen_pixel(1, 0), 2u);
  EXPECT_EQ(fake.screen_pixel(1, 1), 5u);
  pixels[0] = 9;
  // Pixel (1, 0) comes from this element. The screen still shows 2 afterwards, so it holds a copy
  // of what was presented and not a view of the caller's buffer.
  pixels[1] = 8;
  fake.present({pixels, 2, 2, 3}, {});
  EXPECT_EQ(fake.screen_pixel(1, 0), 2u) << "an empty rectangle shows nothing new";
}

TEST(FakeWindow, TitlesSizesAndLoweringAreLoggedInOrderWithTheInjectedEvents) {
  FakePlatform fake;
  fake.create_main_window(test_window(nullptr));
  fake.set_title("one");
  fake.set_title("two");
  fake.move_pointer({1, 1});
  fake.lower_and_shrink();
  EXPECT_TRUE(fake.lowered());
  EXPECT_EQ(fake.client_size(), (Size{900, 528})) << "the surface keeps its size";
  // Advances the fake clock by exactly 10, which is why the second event can be compared with
  // kStart + 10.
  fake.sleep_ms(10);
  fake.move_pointer({2, 2});
  fake.move_pointer({3, 3});
  fake.fit_client_area({1124, 700});
  EXPECT_FALSE(fake.lowered());
  EXPECT_EQ(fake.client_size(), (Size{1124, 700}));
  // The last number in each entry counts the pointer moves injected so far: one before the
  // lowering, and 1 + 2 = 3 before the fitting. Lowering logs its own small size, though
  // client_size() does not change.
  const std::vector<WindowEvent> expected = {
      {kStart, WindowEvent::Kind::LowerAndShrink, {100, 32}, 1},
      {kStart + 10, WindowEvent::Kind::FitClientArea, {1124, 700}, 3},
  };
  EXPECT_EQ(fake.window_events(), expected);
  EXPECT_EQ(fake.lower_count(), 1);
  EXPECT_EQ(fake.fitted_sizes(), std::vector<Size>{(Size{1124, 700})});
  // The title given at creation is not part of this log, which holds the set_title calls.
  EXPECT_EQ(fake.titles(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(fake.title(), "two");
}

TEST(FakeWindow, MenuMarksKeepTheLastStateAndASetEnablesTheItem) {
  FakePlatform fake;
  fake.create_main_window(test_window(nullptr, kMenuBar));
  // A path is the popup's index in the bar followed by the item's index in that popup.
  EXPECT_TRUE(fake.menu_item_disabled({0, 2})) << "as the table has it";
  EXPECT_FALSE(fake.menu_item_disabled({0, 0}));
  EXPECT_FALSE(fake.menu_item_disabled({0, 9})) << "no such item";
  const int debug[] = {0, 2};
  const int fast[] = {0, 0};
  fake.set_menu_item_checked(debug, true);
  fake.set_menu_item_checked(fast, true);
  // Taking a mark away leaves Plain, which stays distinct from Untouched, the state of an item
  // that was not set at all. The log keeps this call as well as the earlier one for the same item.
  fake.set_menu_item_checked(debug, false);
  fake.redraw_menu_bar();
  EXPECT_EQ(fake.menu_mark({0, 2}), MenuMark::Plain);
  EXPECT_FALSE(fake.menu_item_disabled({0, 2})) << "a set clears the table's disabled state";
  EXPECT_EQ(fake.menu_mark({0, 0}), MenuMark::Checked);
  EXPECT_EQ(fake.menu_mark({0, 1}), MenuMark::Untouched);
  const std::vector<MenuMarkChange> log = {{{0, 2}, true}, {{0, 0}, true}, {{0, 2}, false}};
  EXPECT_EQ(fake.menu_mark_log(), log);
  EXPECT_EQ(fake.menu_bar_redraws(), 1);
}

}  // namespace
}  // namespace sorami
