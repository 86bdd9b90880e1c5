// Virtual time: it moves only when the system sleeps, and the tick count can be put anywhere.
#include <gtest/gtest.h>

#include <vector>

#include "platform/fake/fake_platform.h"

namespace sorami {
namespace {

// Checks the fake's clock, tick count, fine timer log, sleep hook and priority log. In the default
// mode the clock is a plain number that sleeps and the test's own setters change, so exact times
// can be asserted. Real-time mode reads a running clock, so there the test only brackets the
// values.
TEST(FakeTime, TheClockMovesOnlyWhenTheSystemSleeps) {
  FakePlatform fake;
  const std::uint64_t start = FakePlatform::kDefaultStartMs;
  EXPECT_EQ(fake.clock_ms(), start);
  fake.key_down_now(vk::kEscape);
  fake.move_pointer({1, 1});
  fake.message_box({});
  EXPECT_EQ(fake.clock_ms(), start) << "queries, injection and dialogs take no time";

  fake.sleep_ms(5);
  EXPECT_EQ(fake.clock_ms(), start + 5);
  fake.sleep_until_ms(start + 100);
  EXPECT_EQ(fake.clock_ms(), start + 100);
  fake.sleep_until_ms(start + 40);  // in the past: returns at once
  EXPECT_EQ(fake.clock_ms(), start + 100);
  fake.sleep_ms(0);
  EXPECT_EQ(fake.clock_ms(), start + 100);
  // Two sleep_ms and two sleep_until_ms calls: those that moved no time count too.
  EXPECT_EQ(fake.sleep_count(), 4);

  fake.advance_ms(7);  // the test's own move is not a sleep
  EXPECT_EQ(fake.clock_ms(), start + 107);
  fake.set_clock_ms(50);
  EXPECT_EQ(fake.clock_ms(), 50u);
  EXPECT_EQ(fake.sleep_count(), 4);
}

TEST(FakeTime, TheTickCountIsTheLowBitsOfTheClockPlusTheOffset) {
  // Each case: the clock, the offset and the tick count.
  const struct {
    std::uint64_t clock;
    std::uint32_t offset;
    std::uint32_t tick;
  } cases[] = {
      {1'000'000, 0, 1'000'000},      {1'000'000, 5, 1'000'005},
      {0x1'0000'0003, 0, 3},           // past 2^32 ms the tick has wrapped
      {10, 0xFFFF'FFF0, 0xFFFF'FFFA},  // just before the wrap
      {20, 0xFFFF'FFF0, 4},            // just after it
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    fake.set_clock_ms(c.clock);
    fake.set_tick_offset(c.offset);
    // The sum is cut to 32 bits: 20 + 0xFFFF'FFF0 is 0x1'0000'0004, which leaves 4.
    EXPECT_EQ(fake.tick_count(), c.tick) << c.clock << " + " << c.offset;
  }
}

TEST(FakeTime, FineTimerBeginsAndEndsAreLoggedWithTheirTimes) {
  FakePlatform fake;
  const std::uint64_t start = fake.clock_ms();
  fake.begin_fine_timer();
  EXPECT_EQ(fake.fine_timer_depth(), 1);
  // Separates the begin from the ends in the log; the two ends share start + 30 because no time
  // passes between them.
  fake.sleep_ms(30);
  fake.end_fine_timer();
  EXPECT_EQ(fake.fine_timer_depth(), 0);
  fake.end_fine_timer();
  EXPECT_EQ(fake.fine_timer_depth(), -1) << "an end without its begin shows";
  const std::vector<FineTimerEvent> expected = {
      {start, true}, {start + 30, false}, {start + 30, false}};
  EXPECT_EQ(fake.fine_timer_log(), expected);
}

TEST(FakeTime, TheSleepHookSeesTheTimeTheSleepLeft) {
  FakePlatform fake;
  std::vector<std::uint64_t> seen;
  fake.on_sleep([&](std::uint64_t now) {
    seen.push_back(now);
    // The second wake is logged as start + 200 before this jump, so the jump shows only in the
    // third entry, start + 1200.
    if (seen.size() == 2) fake.advance_ms(1000);  // the hook may act on the fake
  });
  fake.sleep_ms(100);
  fake.sleep_ms(100);
  // A deadline in the past moves no time but still calls the hook.
  fake.sleep_until_ms(0);
  const std::uint64_t start = FakePlatform::kDefaultStartMs;
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{start + 100, start + 200, start + 1200}));
}

TEST(FakeTime, RealTimeModeSleepsOnTheSystemClock) {
  FakePlatform fake(FakeTime::RealTime);
  const std::uint64_t deadline = fake.clock_ms() + 2;
  fake.sleep_until_ms(deadline);
  EXPECT_GE(fake.clock_ms(), deadline);
  fake.set_tick_offset(7);
  const std::uint64_t before = fake.clock_ms();
  const std::uint32_t tick = fake.tick_count();
  const std::uint64_t after = fake.clock_ms();
  // The tick is read between before and after, so its distance from before + 7 is at most after -
  // before. Unsigned subtraction keeps this true across a wrap, and a tick that is too low turns
  // into a huge distance and fails.
  EXPECT_LE(static_cast<std::uint32_t>(tick - static_cast<std::uint32_t>(before + 7)),
            after - before);
}

TEST(FakeTime, PriorityRaisesRecordTheAskingThread) {
  FakePlatform fake;
  std::thread::id monitor;
  std::thread thread([&] {
    monitor = std::this_thread::get_id();
    fake.raise_current_thread_priority();
  });
  thread.join();
  // The identity is the thread that made the call, not the one that owns the fake.
  EXPECT_EQ(fake.priority_raised_threads(), (std::vector<std::thread::id>{monitor}));
}

}  // namespace
}  // namespace sorami
