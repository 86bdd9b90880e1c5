// The program with its real hotkey monitor thread, on real time, against a fake that marshals
// the monitor's window calls to the window thread the blocking way a desktop backend does. The
// ThreadSanitizer build runs these too.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app_driver.h"
#include "commands/menu_bar.h"
#include "hold_binding.h"
#include "platform/fake/fake_platform.h"
#include "shell/app.h"

namespace sorami {
namespace {

using Clock = std::chrono::steady_clock;

struct ThreadsTest : ::testing::Test {
  InFreshFolder folder{"sorami_threads"};
  FakePlatform fake{FakeTime::RealTime};

  // The fastest speed keeps the replays short.
  ThreadsTest() { folder.write("system.ini", "[menu]\r\nHAYASA=0\r\n"); }
  void send(MessageKind kind, int x = 0, int y = 0, int key = 0) {
    sorami::send(fake, kind, x, y, key);
  }
  void command(int id) { sorami::command(fake, id); }
  void stroke(int y) {
    send(MessageKind::ButtonDown, 100, y);
    for (int x = 140; x <= 300; x += 40) send(MessageKind::PointerMove, x, y);
    send(MessageKind::ButtonUp, 300, y);
  }
  // Runs the window thread's marshalled calls until the condition holds (or a few seconds).
  bool pump_until(const std::function<bool()>& condition) {
    const auto give_up = Clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (Clock::now() > give_up) return false;
      fake.pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void press_draw_out_key(App& app) {
    const std::uint64_t now = fake.clock_ms();
    hold_binding(fake, app.model().key_bindings, KeyFunction::DrawOut, now, now + 150);
  }
  std::size_t presses() const {
    std::size_t n = 0;
    for (const auto& e : fake.events()) n += e.kind == InjectedEvent::Kind::Press;
    return n;
  }
  // The drawing has changes: quitting asks, and lets them go.
  void quit_discarding() {
    fake.queue_message_box_answer(MessageBoxAnswer::Discard);
    command(cmd::kQuit);
  }
  std::size_t releases() const {
    std::size_t n = 0;
    for (const auto& e : fake.events()) n += e.kind == InjectedEvent::Kind::Release;
    return n;
  }
};

TEST_F(ThreadsTest, QuittingDuringAReplayStopsItWithTheButtonUp) {
  App app(fake);
  fake.on_event_loop([&] {
    for (int y = 100; y < 200; y += 10) stroke(y);
    press_draw_out_key(app);
    // The title shows the progress once the first step is out.
    ASSERT_TRUE(pump_until([&] { return fake.title().find('%') != std::string::npos; }))
        << "the replay started";
    quit_discarding();  // the window goes at once
  });
  EXPECT_EQ(app.run(), 0);
  EXPECT_FALSE(fake.window_open());
  EXPECT_TRUE(app.model().shell.monitor_ended);
  EXPECT_LT(releases(), 10u) << "the replay stopped before its end";
  const auto events = fake.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(presses(), releases()) << "the button is up";
  EXPECT_EQ(app.model().draw_out.stopped_by, ReplayStop::Closing);
}

TEST_F(ThreadsTest, EditingWhileTheMonitorReplaysAndRepairs) {
  App app(fake);
  fake.on_event_loop([&] {
    stroke(100);
    press_draw_out_key(app);
    ASSERT_TRUE(pump_until([&] { return fake.lowered(); }));
    // The window thread keeps drawing and editing while the replay runs; the monitor also
    // repairs a stroke whose button comes up outside the window.
    int y = 120;
    while (fake.lowered() && y < 400) {
      stroke(y);
      fake.set_message_key_state(vk::kUp, true);
      send(MessageKind::KeyDown, 0, 0, vk::kUp);
      fake.set_message_key_state(vk::kUp, false);
      command(cmd::kSelectLayer[(y / 10) % 4]);
      send(MessageKind::ButtonDown, 150, y);
      fake.set_pointer_position({2000 + y, 2000});
      fake.pump();
      y += 10;
    }
    ASSERT_TRUE(pump_until([&] { return !fake.lowered(); }));
    quit_discarding();
  });
  EXPECT_EQ(app.run(), 0);
  EXPECT_TRUE(app.model().shell.monitor_ended);
  // The user's pointer may pause the replay before its first press: it replayed, and left the
  // button up.
  EXPECT_FALSE(fake.events().empty());
  EXPECT_EQ(presses(), releases());
}

// The layout key pressed while B is still held (the replay waits for its release): the
// refusal sees it, and the window thread's switch does not race with the replay's read.
TEST_F(ThreadsTest, ALayoutSwitchWhileTheTriggerIsHeldIsRefused) {
  App app(fake);
  fake.on_event_loop([&] {
    stroke(100);
    const std::uint64_t now = fake.clock_ms();
    hold_binding(fake, app.model().key_bindings, KeyFunction::DrawOut, now, now + 400);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the monitor has seen B
    fake.deliver_key_down(0x22);                                  // Page Down: portrait
    ASSERT_TRUE(pump_until([&] { return !fake.message_boxes().empty(); }));
    quit_discarding();
  });
  EXPECT_EQ(app.run(), 0);
  EXPECT_TRUE(fake.events().empty());
  ASSERT_EQ(fake.message_boxes().size(), 2u) << "the refusal, then the quit's question";
  EXPECT_EQ(fake.message_boxes()[0].text, kReplayPortraitRefusal.japanese());
}

TEST_F(ThreadsTest, ALayoutSwitchDuringAReplayFitsTheWindowToIt) {
  App app(fake);
  fake.on_event_loop([&] {
    for (int y = 100; y < 200; y += 10) stroke(y);
    press_draw_out_key(app);
    ASSERT_TRUE(pump_until([&] { return fake.lowered(); }));
    fake.deliver_key_down(0x22);  // Page Down: portrait
    ASSERT_TRUE(pump_until([&] { return !fake.lowered(); }));
    quit_discarding();
  });
  EXPECT_EQ(app.run(), 0);
  ASSERT_FALSE(fake.fitted_sizes().empty());
  EXPECT_EQ(fake.fitted_sizes().back(), (Size{900, 900}));
}

}  // namespace
}  // namespace sorami
