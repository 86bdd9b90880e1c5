// The hotkey monitor's polls on virtual time: the three draw-out triggers, the repairs of a
// release outside the window and of a polyline's end, and the emergency stop.
#include "shell/hotkey_monitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "services_fixture.h"
#include "storage/profile_file.h"

namespace sorami {
namespace {

// Schedules keys, buttons and pointer places on a fake platform's virtual clock, lets the monitor
// poll them, then reads what it injected, sounded, showed or changed in the document. A test
// drives either the whole loop through run_until or single polls through monitor_poll, which also
// takes the caller's count of Esc polls. The two sides share the fixture's state, above all
// shell.monitor_run: run_until leaves it false, so a test sets it again before a second run.
constexpr std::uint64_t kStart = FakePlatform::kDefaultStartMs;

// The member order matters: monitor is built from the objects above it and dereferences document
// and draw_out, so both must exist first. The ServicesFixture base is constructed before any
// member, which is why services can be passed here.
struct Monitor : ::testing::Test, ServicesFixture {
  ModelLock lock;
  std::unique_ptr<Document> document = std::make_unique<Document>();
  RecorderState recorder;
  GestureState gesture;
  std::unique_ptr<DrawOutState> draw_out = std::make_unique<DrawOutState>();
  KeyBindingTable bindings;
  HotkeyMonitor monitor{services, lock, *document, recorder, gesture, *draw_out, bindings};

  // The single point is a pen-up one lying exactly on the origin marker, so its distance from the
  // origin is zero. A draw-out therefore injects one move, at the very place it draws to, such as
  // 500, 300.
  Monitor() {
    load_key_bindings(bindings, ProfileFile(fake, "key.ini", ""));  // the defaults
    load_test_beep();
    shell.monitor_run = true;
    document->work_buffer.records[0] = {0, 70, 80};
    document->work_buffer.count = 1;
    document->origin_marker = {70, 80};
  }

  // Runs the monitor's loop until the virtual clock reaches the end.
  void run_until(std::uint64_t end) {
    // The loop has no end time of its own. The callback clears the flag at the first sleep that
    // reaches the end, and the loop then stops by its normal check, possibly a little later than
    // asked.
    fake.on_sleep([this, end](std::uint64_t now) {
      if (now >= end) shell.monitor_run = false;
    });
    hotkey_monitor(monitor);
  }
  std::vector<InjectedEvent> moves() const {
    std::vector<InjectedEvent> out;
    for (const auto& e : fake.events())
      if (e.kind == InjectedEvent::Kind::Move) out.push_back(e);
    return out;
  }
};

TEST_F(Monitor, BDrawsOutAtThePointerAndShiftBAtTheRememberedPlace) {
  fake.set_pointer_position({500, 300});
  fake.hold_key('B', kStart + 150, kStart + 250);  // seen by the poll at +200
  run_until(kStart + 300);
  EXPECT_EQ(draw_out->remembered_pointer.load(), (ScreenPoint{500, 300}));
  auto m = moves();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ((ScreenPoint{m[0].x, m[0].y}), (ScreenPoint{500, 300})) << "the committed point";
  EXPECT_GE(m[0].time_ms, kStart + 250) << "nothing is injected while B is held";
  EXPECT_EQ(document->layer_store[0].count, 1) << "the work buffer was committed";

  // Shift+B, past the guard, with the pointer elsewhere: the remembered place is used.
  fake.clear_events();
  fake.set_pointer_position({10, 10});
  // The first run left the flag false, and with it false the loop would return before its first
  // poll.
  shell.monitor_run = true;
  const std::uint64_t t = fake.clock_ms() + 5000;
  fake.hold_key(vk::kShift, t, t + 100);
  fake.hold_key('B', t, t + 100);
  run_until(t + 300);
  m = moves();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].x, 500);
}

// Ctrl stays down for the whole first run, so no poll there sees B or Shift+B without it.
TEST_F(Monitor, CtrlBFiresNeitherAndTheDialogBlocksB) {
  fake.hold_key(vk::kControl, kStart, kStart + 1000);
  fake.hold_key('B', kStart, kStart + 1000);
  run_until(kStart + 500);
  EXPECT_TRUE(fake.events().empty());

  shell.monitor_run = true;
  shell.ui_busy = true;
  const std::uint64_t t = fake.clock_ms();
  fake.hold_key('B', t, t + 300);
  run_until(t + 500);
  EXPECT_TRUE(fake.events().empty());
}

// Nothing has been interrupted in a fresh DrawOutState, so N finds no replay to continue. The busy
// test further down sets resume_index to 1 to give N something to do.
TEST_F(Monitor, ResumeAfterACompleteReplayDoesNothing) {
  fake.hold_key('N', kStart, kStart + 500);
  run_until(kStart + 500);
  EXPECT_TRUE(fake.events().empty());
}

// No plain B has stored a pointer place yet, so the remembered one is still its initial 0, 0 and
// the draw-out goes there.
TEST_F(Monitor, ABeforeAnyDrawOutSamePlaceUsesTheScreenCorner) {
  fake.hold_key(vk::kShift, kStart, kStart + 150);
  fake.hold_key('B', kStart, kStart + 150);
  run_until(kStart + 300);
  const auto m = moves();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ((ScreenPoint{m[0].x, m[0].y}), (ScreenPoint{0, 0}));
}

// The gesture believes the button is down, the fake says it is up, and the pointer has left its
// last place in the window: together these mean a missed release. A stroke is closed with a pen-up
// record at the layer position, cut from 33.9, 44.2 to 33, 44.
TEST_F(Monitor, AReleaseOutsideTheWindowClosesAStrokeOrCancelsAShape) {
  gesture.button_held = true;
  gesture.stroke_active = true;
  gesture.pointer_layer_pos = {33.9, 44.2};
  gesture.last_window_pointer = {100, 100};
  fake.set_pointer_position({900, 900});
  document->work_buffer.records[1] = {1, 30, 40};
  document->work_buffer.count = 2;
  recorder.recorder_enabled = true;
  recorder.last_recorded_pen = 1;
  run_until(kStart + 100);
  ASSERT_EQ(document->work_buffer.count, 3);
  EXPECT_EQ(document->work_buffer.records[2], (PointRecord{0, 33, 44}));
  EXPECT_FALSE(gesture.button_held);
  EXPECT_FALSE(gesture.stroke_active);
  EXPECT_EQ(fake.sounds().size(), 1u);

  // In a shape mode the same missed release adds no record: the gesture is marked cancelled and
  // one repaint is asked for. The first repair cleared button_held, so it has to be set again.
  gesture.tool_mode = ToolMode::Box;
  gesture.button_held = true;
  shell.monitor_run = true;
  const int repaints = fake.repaint_requests();
  run_until(fake.clock_ms() + 100);
  EXPECT_TRUE(gesture.gesture_cancelled);
  EXPECT_FALSE(gesture.button_held);
  EXPECT_EQ(fake.repaint_requests(), repaints + 1);
  EXPECT_EQ(document->work_buffer.count, 3);
}

// Each half removes one condition of the repair. First the button is up but the pointer has not
// moved, then the pointer has moved but the button is really down.
TEST_F(Monitor, AHeldButtonOrAnUnmovedPointerNeedsNoRepair) {
  gesture.button_held = true;
  gesture.last_window_pointer = {100, 100};
  fake.set_pointer_position({100, 100});
  run_until(kStart + 100);
  EXPECT_TRUE(gesture.button_held);
  fake.set_pointer_position({200, 100});
  fake.hold_left_button(0, kStart + 10000);
  shell.monitor_run = true;
  run_until(fake.clock_ms() + 100);
  EXPECT_TRUE(gesture.button_held);
}

// Ctrl is released at +150 and the polls go on to +400, so a count of exactly 3 also shows that
// later polls add no second pen-up. The closing record repeats the polyline's last point.
TEST_F(Monitor, ReleasingCtrlEndsThePolylineWithOnePenUp) {
  gesture.polyline_active = true;
  gesture.polyline_last = {120, 60};
  document->work_buffer.records[1] = {1, 120, 60};
  document->work_buffer.count = 2;
  recorder.last_recorded_pen = 1;
  fake.hold_key(vk::kControl, kStart, kStart + 150);
  run_until(kStart + 400);
  ASSERT_EQ(document->work_buffer.count, 3);
  EXPECT_EQ(document->work_buffer.records[2], (PointRecord{0, 120, 60}));
  EXPECT_FALSE(gesture.polyline_active);
}

TEST_F(Monitor, EscHeldMoreThanAHundredPollsStopsTheMonitor) {
  // Five seconds, a pause, five seconds: no stop.
  fake.hold_key(vk::kEscape, kStart, kStart + 5000);
  // The 200 ms gap lets a poll see Esc up, which starts the count again. Each hold is worth about
  // 50 polls, so neither reaches the limit alone.
  fake.hold_key(vk::kEscape, kStart + 5200, kStart + 10200);
  run_until(kStart + 11000);
  EXPECT_TRUE(fake.message_boxes().empty());

  shell.monitor_run = true;
  const std::uint64_t t = fake.clock_ms();
  fake.hold_key(vk::kEscape, t, t + 11000);
  // The callback left by run_until would clear monitor_run at the first sleep, because its end
  // time has passed. Without it the loop can only end by the emergency stop.
  fake.on_sleep({});
  hotkey_monitor(monitor);  // runs until it stops itself
  EXPECT_FALSE(shell.monitor_run);
  EXPECT_TRUE(shell.monitor_ended);
  ASSERT_EQ(fake.message_boxes().size(), 1u);
  EXPECT_EQ(fake.message_boxes()[0].text, kEmergencyStopText);
  EXPECT_EQ(fake.message_boxes()[0].owner, MessageBoxOwner::None);
  EXPECT_NEAR(static_cast<double>(fake.message_boxes()[0].time_ms - t), 10100.0, 100.0);
}

// The stop comes at the poll after the hundredth in a row that sees Esc held.
TEST_F(Monitor, EscStopsAtTheHundredAndFirstPollExactly) {
  for (const int polls : {100, 101}) {
    shell.monitor_run = true;
    // The clock does not move between these polls, so a hold of one millisecond is seen by all of
    // them. The advance at the end of the pass takes the clock beyond it.
    fake.hold_key(vk::kEscape, fake.clock_ms(), fake.clock_ms() + 1);
    int escape_polls = 0;
    bool running = true;
    for (int i = 0; i < polls; ++i) running = monitor_poll(monitor, escape_polls);
    EXPECT_EQ(running, polls == 100) << polls << " polls";
    EXPECT_EQ(fake.message_boxes().size(), polls == 100 ? 0u : 1u) << polls << " polls";
    fake.advance_ms(10);
  }
}

// Each trigger, held while a dialog of the program is open and then again after it closed.
TEST_F(Monitor, EveryTriggerIsRefusedWhileTheProgramIsBusy) {
  struct TriggerCase {
    const char* name;
    int key;
    bool shift;
  };
  const TriggerCase cases[] = {
      {"draw out", 'B', false},
      {"draw out at the same place", 'B', true},
      {"resume", 'N', false},
  };
  for (const TriggerCase& c : cases) {
    for (const bool busy : {true, false}) {
      fake.clear_events();
      shell.ui_busy = busy;
      // The resume position and the second point are set on each pass, so that every case starts
      // alike whatever the pass before it replayed.
      draw_out->resume_layer = 0;
      draw_out->resume_index = 1;  // a replay to resume, at its second point
      document->work_buffer.records[1] = {0, 90, 80};
      document->work_buffer.count = 2;
      const std::uint64_t t = fake.clock_ms() + 5000;  // past the guard against repeats
      fake.advance_ms(5000);
      if (c.shift) fake.hold_key(vk::kShift, t, t + 50);
      fake.hold_key(c.key, t, t + 50);
      int escape_polls = 0;
      monitor_poll(monitor, escape_polls);
      // The pass that is not busy is the control: the same key must inject something there, or the
      // silence of the busy pass would prove nothing.
      EXPECT_EQ(fake.events().empty(), busy) << c.name << (busy ? ", busy" : "");
    }
  }
}

// The monitor's last sleep after a replay is half a second long.
TEST_F(Monitor, AReplayIsFollowedByHalfASecondsPause) {
  std::vector<std::uint64_t> wakes;
  fake.on_sleep([&](std::uint64_t now) { wakes.push_back(now); });
  fake.hold_key('B', kStart, kStart + 50);
  int escape_polls = 0;
  monitor_poll(monitor, escape_polls);
  ASSERT_FALSE(fake.events().empty());
  ASSERT_GE(wakes.size(), 2u);
  // The wake before the last is no earlier than the last injected event, so the final sleep lies
  // wholly after the replay and the difference of the two wakes is its length.
  EXPECT_GE(wakes[wakes.size() - 2], fake.events().back().time_ms);
  EXPECT_EQ(wakes.back() - wakes[wakes.size() - 2], 500u);
  EXPECT_EQ(fake.clock_ms(), wakes.back());
}

// Even without a single poll the monitor reports its end through monitor_ended and returns 0.
TEST_F(Monitor, AStoppedFlagEndsAtOnce) {
  shell.monitor_run = false;
  EXPECT_EQ(hotkey_monitor(monitor), 0);
  EXPECT_TRUE(shell.monitor_ended);
  EXPECT_EQ(fake.sleep_count(), 0);
}

}  // namespace
}  // namespace sorami
