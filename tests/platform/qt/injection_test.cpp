// The replay's pointer moves and button events reach the window under the pointer: a plain
// X window of the test's own logs what it receives.
#include <thread>

#include "qt_test_support.h"

namespace sorami::test {
namespace {

using Injection = PlatformTest;
using Kind = PointerEventRecord::Kind;

TEST_F(Injection, MovesPressesAndReleasesReachTheWindowUnderThePointer) {
  const unsigned long target = x.create_window(300, 200, 200, 150);
  std::thread monitor([&] {
    platform.move_pointer({350, 260});
    platform.set_left_button(true);
    platform.move_pointer({360, 275});
    platform.set_left_button(false);
  });
  monitor.join();
  const auto events = x.pointer_events_until_release(target, 3000);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, Kind::Motion);
  EXPECT_EQ(events[0].x, 50);
  EXPECT_EQ(events[0].y, 60);
  EXPECT_EQ(events[1].kind, Kind::Press);
  EXPECT_EQ(events[1].button, 1u);
  EXPECT_EQ(events[1].x, 50);
  EXPECT_EQ(events[1].y, 60);
  EXPECT_EQ(events[2].kind, Kind::Motion);
  EXPECT_EQ(events[2].x, 60);
  EXPECT_EQ(events[2].y, 75);
  EXPECT_NE(events[2].state & (1u << 8), 0u) << "moved with button 1 held";
  EXPECT_EQ(events[3].kind, Kind::Release);
  EXPECT_EQ(events[3].button, 1u);
  EXPECT_EQ(events[3].x, 60);
  EXPECT_EQ(events[3].y, 75);
  EXPECT_FALSE(platform.left_button_down_now());
}

}  // namespace
}  // namespace sorami::test
