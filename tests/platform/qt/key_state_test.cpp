// The keyboard and the pointer now, read from the X server on the caller's own connection.
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "qt_test_support.h"
// After Qt and gtest: Xlib defines Status, None and Bool as macros.
#include <X11/Xlib.h>

namespace sorami::test {
namespace {

using KeyStateNow = PlatformTest;

struct HeldKeyCase {
  std::uint32_t keysym;
  std::vector<int> down;  // virtual keys that read down while it is held
  std::vector<int> up;    // and some that do not
};

TEST_F(KeyStateNow, AHeldKeyReadsDownUnderItsVirtualKeysOnly) {
  const HeldKeyCase cases[] = {
      {XK_b, {'B'}, {'C', 0x10}},
      {XK_Shift_R, {0x10, 0xA1}, {0xA0, 'B'}},
      {XK_Control_L, {0x11, 0xA2}, {0xA3}},
      {XK_Escape, {0x1B}, {0x12}},
      {XK_grave, {0xC0}, {0xBF}},
      {XK_KP_Add, {0x6B}, {0xBB}},
      {XK_F8, {0x77}, {0x78}},
  };
  for (const HeldKeyCase& c : cases) {
    x.key(c.keysym, true);
    for (const int code : c.down) EXPECT_TRUE(soon([&] { return platform.key_down_now(code); }));
    for (const int code : c.up) EXPECT_FALSE(platform.key_down_now(code)) << code;
    x.key(c.keysym, false);
    for (const int code : c.down) EXPECT_TRUE(soon([&] { return !platform.key_down_now(code); }));
  }
}

TEST_F(KeyStateNow, TheMouseButtonsComeFromThePointersMask) {
  // Clicks on a window of the test's own, not on the root, where a window manager has menus.
  x.create_window(0, 0, 200, 200);
  platform.move_pointer({100, 100});
  x.button(1, true);
  EXPECT_TRUE(soon([&] { return platform.left_button_down_now(); }));
  EXPECT_TRUE(platform.key_down_now(0x01));
  EXPECT_FALSE(platform.key_down_now(0x02));
  x.button(1, false);
  EXPECT_TRUE(soon([&] { return !platform.left_button_down_now(); }));
  x.button(3, true);
  EXPECT_TRUE(soon([&] { return platform.key_down_now(0x02); }));
  EXPECT_FALSE(platform.left_button_down_now());
  x.button(3, false);
}

// Every press is counted once, a tap between two reads too.
TEST_F(KeyStateNow, EveryPressIsCountedOnceSinceTheLastRead) {
  EXPECT_EQ(platform.key_presses_since_last_read(0x1B), 0);
  x.key(XK_Escape, true);
  EXPECT_TRUE(soon([&] { return platform.key_down_now(0x1B); }));
  EXPECT_EQ(platform.key_presses_since_last_read(0x1B), 1);
  EXPECT_EQ(platform.key_presses_since_last_read(0x1B), 0) << "still held: the same press";
  x.key(XK_Escape, false);
  x.key(XK_Escape, true);
  x.key(XK_Escape, false);
  x.key(XK_Escape, true);
  x.key(XK_Escape, false);
  int presses = 0;
  EXPECT_TRUE(soon([&] { return (presses += platform.key_presses_since_last_read(0x1B)) == 2; }))
      << presses << " presses, both taps made while nobody read";
  EXPECT_TRUE(soon([&] { return !platform.key_down_now(0x1B); })) << "the last release arrives too";
}

// The button the replay presses is not the user's: the missed-release repair and the check
// that the user took the mouse see only the user's.
TEST_F(KeyStateNow, TheInjectedButtonIsNotTheUsers) {
  x.create_window(0, 0, 200, 200);
  platform.move_pointer({100, 100});
  platform.set_left_button(true);
  x.key(XK_a, true);  // an event after ours, to know ours has been seen
  EXPECT_TRUE(soon([&] { return platform.key_down_now('A'); }));
  EXPECT_FALSE(platform.left_button_down_now());
  platform.set_left_button(false);
  x.key(XK_a, false);
  EXPECT_TRUE(soon([&] { return !platform.key_down_now('A'); }));
  x.button(1, true);
  EXPECT_TRUE(soon([&] { return platform.left_button_down_now(); })) << "another client's is";
  x.button(1, false);
}

// The monitor reads the keyboard and moves the pointer on a connection of its own.
TEST_F(KeyStateNow, AnotherThreadReadsAndMovesOnItsOwnConnection) {
  x.key(XK_n, true);
  bool n_down = false;
  Point seen;
  std::thread monitor([&] {
    n_down = soon([&] { return platform.key_down_now('N'); });
    platform.move_pointer({123, 456});
    seen = platform.pointer_position();
  });
  monitor.join();
  x.key(XK_n, false);
  EXPECT_TRUE(n_down);
  EXPECT_EQ(seen, (Point{123, 456}));
  EXPECT_EQ(platform.pointer_position(), (Point{123, 456}));
}

// The monitor's wait sleeps through nothing and ends at a key or at a wake, whatever window
// has the focus.
TEST_F(KeyStateNow, TheWaitForInputEndsAtAKeyOrAWake) {
  using Clock = std::chrono::steady_clock;
  const auto quiet_from = Clock::now();
  platform.wait_for_input(300);
  EXPECT_GE(Clock::now() - quiet_from, std::chrono::milliseconds(290)) << "nothing came";
  const std::function<void()> comes[] = {[&] { x.key(XK_a, true); }, [&] { x.key(XK_a, false); },
                                         [&] { platform.wake_input_wait(); }};
  for (std::size_t i = 0; i < std::size(comes); ++i) {
    Clock::duration waited{};
    std::thread monitor([&] {
      const auto from = Clock::now();
      platform.wait_for_input(60'000);
      waited = Clock::now() - from;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    comes[i]();
    monitor.join();
    EXPECT_LT(waited, std::chrono::seconds(5)) << "case " << i;
  }
}

// The pointer watched during a replay is never read after it: a sample the watch was taking as
// the replay ended must not stand for where the user puts the pointer next.
TEST_F(KeyStateNow, AfterAReplayThePointerIsReadWhereTheUserPutsIt) {
  const Window root = DefaultRootWindow(x.display());
  for (int i = 0; i < 300; ++i) {
    const Point replayed{100 + i % 50, 100};
    platform.begin_fine_timer();
    platform.move_pointer(replayed);
    ASSERT_TRUE(soon([&] { return platform.pointer_position() == replayed; }));
    // Ended at times spread over the watch's own rhythm, so that some end in its midst.
    std::this_thread::sleep_for(std::chrono::microseconds(i * 37 % 2000));
    platform.end_fine_timer();
    const Point users{700, 500 + i % 50};
    XWarpPointer(x.display(), None, root, 0, 0, 0, 0, users.x, users.y);
    XSync(x.display(), False);
    ASSERT_EQ(platform.pointer_position(), users) << "after replay " << i;
  }
}

}  // namespace
}  // namespace sorami::test
