// Keys and the button scripted over virtual time, the state at the message, and the log of
// injected events.
#include <gtest/gtest.h>

#include <vector>

#include "platform/fake/fake_platform.h"
#include "recording_sink.h"

namespace sorami {
namespace {

using Kind = InjectedEvent::Kind;
// The virtual clock starts here, so the scripted times below are written as offsets from it.
constexpr std::uint64_t kStart = FakePlatform::kDefaultStartMs;

// A held interval is one press at its start, counted by the first read at or after it, however
// short the hold; a script without interval has no presses.
TEST(FakeInput, PressesAreCountedSinceTheLastRead) {
  FakePlatform fake;
  fake.hold_key(vk::kUp, kStart + 10, kStart + 11);
  fake.hold_key(vk::kUp, kStart + 12, kStart + 500);
  fake.hold_key(vk::kUp, kStart + 600, kStart + 601);
  // Down at every moment, but made by a function and not by an interval, so it must count no
  // presses.
  fake.script_key(vk::kDown, [](std::uint64_t) { return true; });
  // The clock is still at the start, before the first hold, so this read finds nothing and the
  // next one counts from here.
  EXPECT_EQ(fake.key_presses_since_last_read(vk::kUp), 0);
  fake.set_clock_ms(kStart + 100);
  EXPECT_EQ(fake.key_presses_since_last_read(vk::kUp), 2) << "a tap and a hold since the last";
  EXPECT_EQ(fake.key_presses_since_last_read(vk::kUp), 0) << "each press is counted once";
  // The third hold starts at exactly this time, so the start of an interval belongs to it.
  fake.set_clock_ms(kStart + 600);
  EXPECT_EQ(fake.key_presses_since_last_read(vk::kUp), 1);
  EXPECT_EQ(fake.key_presses_since_last_read(vk::kDown), 0);
  // A key code outside the table reads as no presses and does not throw.
  EXPECT_EQ(fake.key_presses_since_last_read(256), 0);
}

TEST(FakeInput, KeysAreDownDuringTheirScriptedIntervals) {
  FakePlatform fake;
  // Intervals include their start and exclude their end: Esc is down at 100 and 199 but up at 200,
  // and the second hold lasts for the single millisecond 300.
  fake.hold_key(vk::kEscape, kStart + 100, kStart + 200);
  fake.hold_key(vk::kEscape, kStart + 300, kStart + 301);
  // Up is down at odd absolute times. The expected values below treat odd offsets as odd times, so
  // they hold only while the start time is even.
  fake.script_key(vk::kUp, [](std::uint64_t now) { return now % 2 == 1; });
  // Each case: a time, and whether Esc and Up are down then.
  const struct {
    std::uint64_t at;
    bool escape;
    bool up;
  } cases[] = {
      {kStart + 99, false, true},   {kStart + 100, true, false}, {kStart + 199, true, true},
      {kStart + 200, false, false}, {kStart + 300, true, false}, {kStart + 301, false, true},
  };
  for (const auto& c : cases) {
    fake.set_clock_ms(c.at);
    EXPECT_EQ(fake.key_down_now(vk::kEscape), c.escape) << c.at - kStart;
    EXPECT_EQ(fake.key_down_now(vk::kUp), c.up) << c.at - kStart;
    EXPECT_FALSE(fake.key_down_now(vk::kDown));
    EXPECT_FALSE(fake.key_down_at_message(vk::kEscape))
        << "the physical state is not the message's";
  }
  EXPECT_FALSE(fake.key_down_now(-1));
  EXPECT_FALSE(fake.key_down_now(256));
  // Reading a key out of range answers false, but scripting one throws, so a mistyped key in a
  // test shows at once.
  EXPECT_THROW(fake.hold_key(256, 0, 1), std::out_of_range);
}

// Two sources are tried one after the other: the scripted interval, down at 10 and up again at 20,
// and then an injected press, which has no end of its own and lasts until the release.
TEST(FakeInput, TheButtonIsDownWhenScriptedOrWhileAnInjectedPressLasts) {
  FakePlatform fake;
  fake.hold_left_button(kStart + 10, kStart + 20);
  EXPECT_FALSE(fake.left_button_down_now());
  fake.sleep_ms(10);
  EXPECT_TRUE(fake.left_button_down_now());
  fake.sleep_ms(10);
  EXPECT_FALSE(fake.left_button_down_now());
  fake.set_left_button(true);
  EXPECT_TRUE(fake.left_button_down_now());
  fake.set_left_button(false);
  EXPECT_FALSE(fake.left_button_down_now());
}

TEST(FakeInput, InjectedEventsAreLoggedWithTheirTimesAndPositions) {
  FakePlatform fake;
  fake.set_pointer_position({7, 7});  // the user's own move: not injected
  EXPECT_EQ(fake.pointer_position(), (Point{7, 7}));
  fake.move_pointer({10, 20});
  fake.sleep_ms(33);
  fake.set_left_button(true);
  fake.move_pointer({15, 20});
  fake.sleep_until_ms(kStart + 66);
  fake.set_left_button(false);
  const std::vector<InjectedEvent> expected = {
      {kStart, Kind::Move, 10, 20},
      {kStart + 33, Kind::Press, 10, 20},
      {kStart + 33, Kind::Move, 15, 20},
      {kStart + 66, Kind::Release, 15, 20},
  };
  EXPECT_EQ(fake.events(), expected);
  EXPECT_EQ(fake.pointer_position(), (Point{15, 20}));
  fake.clear_events();
  EXPECT_TRUE(fake.events().empty());
}

// As X and Windows do, an injected move beyond the screen leaves the pointer on its edge.
TEST(FakeInput, InjectedMovesStopAtTheScreensEdge) {
  FakePlatform fake;  // one screen, 1920 x 1080
  fake.move_pointer({-50, 5000});
  EXPECT_EQ(fake.pointer_position(), (Point{0, 1079}));
  fake.move_pointer({1920, 10});
  EXPECT_EQ(fake.pointer_position(), (Point{1919, 10}));
  EXPECT_EQ(fake.events().back(), (InjectedEvent{kStart, Kind::Move, 1919, 10}));
}

TEST(FakeInput, AKeyDownIsDownAtItsMessageOnly) {
  FakePlatform fake;
  RecordingSink sink;
  ASSERT_TRUE(fake.create_main_window(test_window(&sink)));
  std::vector<bool> shift_during;
  // The state has to be sampled inside the sink, while the message is being handled, because it is
  // put back once the delivery returns.
  sink.during = [&](const Message& m) {
    if (m.kind == MessageKind::KeyDown) shift_during.push_back(fake.key_down_at_message(m.key));
  };
  EXPECT_TRUE(fake.deliver_key_down(vk::kShift));
  EXPECT_FALSE(fake.key_down_at_message(vk::kShift)) << "a quick tap: up again afterwards";
  // Delivery restores the earlier state and does not simply clear it, so a key set as held
  // beforehand stays down after its message.
  fake.set_message_key_state(vk::kShift, true);
  fake.deliver_key_down(vk::kShift);
  EXPECT_TRUE(fake.key_down_at_message(vk::kShift)) << "held before, still held";
  EXPECT_EQ(shift_during, (std::vector<bool>{true, true}));
  EXPECT_EQ(sink.messages.back().key, vk::kShift);
  EXPECT_FALSE(fake.key_down_now(vk::kShift)) << "the message's state is not the physical one";
}

}  // namespace
}  // namespace sorami
