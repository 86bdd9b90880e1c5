// The hotkey monitor's polls on virtual time: the three draw-out triggers, the repairs of a
// release outside the window and of a polyline's end, and the emergency stop.
#include "shell/hotkey_monitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "hold_binding.h"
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

struct Monitor : ::testing::Test, ServicesFixture {
  ModelLock lock;
  std::unique_ptr<Document> document = std::make_unique<Document>();
  RecorderState recorder;
  GestureState gesture;
  std::unique_ptr<DrawOutState> draw_out = std::make_unique<DrawOutState>();
  KeyBindingTable bindings;
  KeyNames key_names;
  HotkeyMonitor monitor{services, lock,      *document, recorder,
                        gesture,  *draw_out, bindings,  key_names};

  Monitor() {
    load_key_bindings(bindings, ProfileFile(fake.files(), "key.ini", ""));  // the defaults
    load_test_beep();
    shell.monitor_run = true;
    document->work_buffer.records[0] = {0, 70, 80};
    document->work_buffer.count = 1;
    document->origin_marker = {70, 80};
  }

  // Runs the monitor's loop until the virtual clock reaches the end.
  void run_until(std::uint64_t end) {
    fake.on_sleep([this, end](std::uint64_t now) {
      if (now >= end) shell.monitor_run = false;
    });
    hotkey_monitor(monitor);
  }
  void hold(KeyFunction function, std::uint64_t from_ms, std::uint64_t until_ms) {
    hold_binding(fake, bindings, function, from_ms, until_ms);
  }
  std::vector<InjectedEvent> moves() const {
    std::vector<InjectedEvent> out;
    for (const auto& e : fake.events())
      if (e.kind == InjectedEvent::Kind::Move) out.push_back(e);
    return out;
  }
};

TEST_F(Monitor, DrawOutStartsAtThePointerAndDrawOutAtTheSamePlaceAtTheRememberedOne) {
  fake.set_pointer_position({500, 300});
  hold(KeyFunction::DrawOut, kStart + 150, kStart + 250);  // seen by the poll at +200
  run_until(kStart + 300);
  EXPECT_EQ(draw_out->remembered_pointer.load(), (Point{500, 300}));
  auto m = moves();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ((Point{m[0].x, m[0].y}), (Point{500, 300})) << "the committed point";
  EXPECT_GE(m[0].time_ms, kStart + 250) << "nothing is injected while the key is held";
  EXPECT_EQ(document->layer_store[0].count, 1) << "the work buffer was committed";

  // Past the guard, with the pointer elsewhere: the remembered place is used.
  fake.clear_events();
  fake.set_pointer_position({10, 10});
  shell.monitor_run = true;
  const std::uint64_t t = fake.clock_ms() + 5000;
  hold(KeyFunction::DrawOutAtSamePlace, t, t + 100);
  run_until(t + 300);
  m = moves();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].x, 500);
}

TEST_F(Monitor, CtrlShiftOnTheTriggerKeyFiresNoneAndTheDialogBlocksDrawOut) {
  fake.hold_key(vk::kControl, kStart, kStart + 1000);
  fake.hold_key(vk::kShift, kStart, kStart + 1000);
  fake.hold_key(binding_of(bindings, KeyFunction::DrawOut).key_code, kStart, kStart + 1000);
  run_until(kStart + 500);
  EXPECT_TRUE(fake.events().empty());

  shell.monitor_run = true;
  shell.ui_busy = true;
  const std::uint64_t t = fake.clock_ms();
  hold(KeyFunction::DrawOut, t, t + 300);
  run_until(t + 500);
  EXPECT_TRUE(fake.events().empty());
}

// A draw-out pressed inside the guard after a replay only beeps, and says under the canvas how
// many whole seconds are left.
TEST_F(Monitor, ADrawOutInsideTheGuardSaysHowLongToWait) {
  hold(KeyFunction::DrawOut, kStart + 150, kStart + 250);
  run_until(kStart + 300);
  ASSERT_EQ(moves().size(), 1u);
  const std::uint64_t end = draw_out->last_draw_out_end;
  struct GuardCase {
    std::uint64_t after_end_ms;
    std::string_view note;
  };
  const GuardCase cases[] = {
      {1500, "描き出しは前回の終わりから4秒あけてください（あと3秒）"},
      {3200, "描き出しは前回の終わりから4秒あけてください（あと1秒）"},
  };
  for (const GuardCase& c : cases) {
    fake.clear_events();
    shell.note = StatusText();
    shell.monitor_run = true;
    hold(KeyFunction::DrawOut, end + c.after_end_ms, end + c.after_end_ms + 40);
    run_until(end + c.after_end_ms + 300);
    EXPECT_TRUE(moves().empty()) << c.after_end_ms;
    EXPECT_EQ(shell.note.view(), c.note) << c.after_end_ms;
  }
  // Past the guard the replay runs and nothing more is said.
  fake.clear_events();
  shell.note = StatusText();
  shell.monitor_run = true;
  hold(KeyFunction::DrawOut, end + 4500, end + 4540);
  run_until(end + 4800);
  EXPECT_EQ(moves().size(), 1u);
  EXPECT_EQ(shell.note.view(), "");
}

// A tap shorter than a poll, made between two, is seen by the second; one made during a replay
// was for the replay and starts nothing after it.
TEST_F(Monitor, ATapBetweenTwoPollsStartsTheDrawOutOnce) {
  int escape_polls = 0;
  monitor_poll(monitor, escape_polls);
  hold(KeyFunction::DrawOut, kStart + 30, kStart + 70);
  fake.advance_ms(kMonitorPollMs);
  monitor_poll(monitor, escape_polls);
  ASSERT_EQ(moves().size(), 1u) << "the tap started the draw-out";

  fake.clear_events();
  const std::uint64_t during = fake.clock_ms() - 200;  // in the half-second pause after it
  hold(KeyFunction::DrawOut, during, during + 40);
  fake.advance_ms(kDrawOutGuardMs);
  monitor_poll(monitor, escape_polls);
  EXPECT_TRUE(fake.events().empty()) << "a press during the replay is not counted after it";
}

// Idle, the monitor sleeps until a key comes instead of polling, and answers the key at once.
TEST_F(Monitor, IdleTheMonitorWakesOnlyForInput) {
  run_until(kStart + 600'000);
  EXPECT_LE(fake.sleep_count(), 11) << "ten minutes idle";
  const std::uint64_t tap = fake.clock_ms() + 30'000;
  hold(KeyFunction::DrawOut, tap, tap + 40);
  shell.monitor_run = true;
  run_until(tap + 60'000);
  EXPECT_EQ(moves().size(), 1u);
  const auto timer = fake.fine_timer_log();
  ASSERT_FALSE(timer.empty());
  EXPECT_LT(timer.front().time_ms, tap + kMonitorPollMs) << "begun before a poll would have come";
}

// Esc, Up and Down are the replay's from before its first event until after its pause, and the
// target's again after that.
TEST_F(Monitor, TheReplaysKeysAreTakenFromTheTargetOnlyWhileItRuns) {
  document->work_buffer.records[1] = {1, 90, 80};
  document->work_buffer.records[2] = {0, 90, 80};
  document->work_buffer.count = 3;
  hold(KeyFunction::DrawOut, kStart + 150, kStart + 250);
  run_until(kStart + 5000);
  const auto events = fake.events();
  ASSERT_GE(events.size(), 3u);
  const auto taken = fake.replay_keys_log();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_TRUE(taken[0].taken);
  EXPECT_LE(taken[0].time_ms, events.front().time_ms);
  EXPECT_FALSE(taken[1].taken);
  EXPECT_GE(taken[1].time_ms, events.back().time_ms + kAfterDrawOutPauseMs);
}

TEST_F(Monitor, ResumeAfterACompleteReplayDoesNothing) {
  hold(KeyFunction::ResumeDrawOut, kStart, kStart + 500);
  run_until(kStart + 500);
  EXPECT_TRUE(fake.events().empty());
}

TEST_F(Monitor, ABeforeAnyDrawOutSamePlaceUsesTheScreenCorner) {
  hold(KeyFunction::DrawOutAtSamePlace, kStart, kStart + 150);
  run_until(kStart + 300);
  const auto m = moves();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ((Point{m[0].x, m[0].y}), (Point{0, 0}));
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
  fake.hold_key(vk::kEscape, kStart + 5200, kStart + 10200);
  run_until(kStart + 11000);
  EXPECT_TRUE(fake.message_boxes().empty());

  shell.monitor_run = true;
  const std::uint64_t t = fake.clock_ms();
  fake.hold_key(vk::kEscape, t, t + 11000);
  fake.on_sleep({});
  hotkey_monitor(monitor);  // runs until it stops itself
  EXPECT_FALSE(shell.monitor_run);
  EXPECT_TRUE(shell.monitor_ended);
  ASSERT_EQ(fake.message_boxes().size(), 1u);
  EXPECT_EQ(fake.message_boxes()[0].text, kEmergencyStopText.japanese());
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

// A function asked for from outside starts as its key would, once, and not while a dialog is
// open; one refused then is not kept for later.
TEST_F(Monitor, ATriggerFromOutsideStartsItsFunctionLikeItsKey) {
  fake.set_pointer_position({500, 300});
  fake.send_trigger_request(TriggerRequest::DrawOut, kStart + 150);  // taken at +200
  run_until(kStart + 1000);
  auto m = moves();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ((Point{m[0].x, m[0].y}), (Point{500, 300}));
  EXPECT_GE(m[0].time_ms, kStart + 200);

  fake.clear_events();
  fake.set_pointer_position({10, 10});
  shell.monitor_run = true;
  const std::uint64_t t = fake.clock_ms() + 5000;  // past the guard against repeats
  fake.send_trigger_request(TriggerRequest::SamePlace, t);
  fake.send_trigger_request(TriggerRequest::Resume, t);  // nothing to resume
  run_until(t + 2000);
  m = moves();
  ASSERT_EQ(m.size(), 1u) << "the same place once; the resume finds nothing left";
  EXPECT_EQ(m[0].x, 500);

  fake.clear_events();
  shell.monitor_run = true;
  shell.ui_busy = true;
  fake.send_trigger_request(TriggerRequest::DrawOut, fake.clock_ms() + 5000);
  run_until(fake.clock_ms() + 5300);
  shell.ui_busy = false;
  shell.monitor_run = true;
  run_until(fake.clock_ms() + 300);
  EXPECT_TRUE(fake.events().empty());
}

// Each trigger, held while a dialog of the program is open and then again after it closed.
TEST_F(Monitor, EveryTriggerIsRefusedWhileTheProgramIsBusy) {
  struct TriggerCase {
    const char* name;
    KeyFunction function;
  };
  const TriggerCase cases[] = {
      {"draw out", KeyFunction::DrawOut},
      {"draw out at the same place", KeyFunction::DrawOutAtSamePlace},
      {"resume", KeyFunction::ResumeDrawOut},
  };
  for (const TriggerCase& c : cases) {
    for (const bool busy : {true, false}) {
      fake.clear_events();
      shell.ui_busy = busy;
      draw_out->resume_layer = 0;
      draw_out->resume_index = 1;  // a replay to resume, at its second point
      document->work_buffer.records[1] = {0, 90, 80};
      document->work_buffer.count = 2;
      const std::uint64_t t = fake.clock_ms() + 5000;  // past the guard against repeats
      fake.advance_ms(5000);
      hold(c.function, t, t + 50);
      int escape_polls = 0;
      monitor_poll(monitor, escape_polls);
      EXPECT_EQ(fake.events().empty(), busy) << c.name << (busy ? ", busy" : "");
    }
  }
}

// The monitor's last sleep after a replay is half a second long.
TEST_F(Monitor, AReplayIsFollowedByHalfASecondsPause) {
  std::vector<std::uint64_t> wakes;
  fake.on_sleep([&](std::uint64_t now) { wakes.push_back(now); });
  hold(KeyFunction::DrawOut, kStart, kStart + 50);
  int escape_polls = 0;
  monitor_poll(monitor, escape_polls);
  ASSERT_FALSE(fake.events().empty());
  ASSERT_GE(wakes.size(), 2u);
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

// A platform call that throws in the middle of a stroke: the button is let go, the user is
// told, and the thread ends in order instead of taking the program down with the button held.
TEST_F(Monitor, AFailureDuringAReplayLetsGoOfTheButtonAndEndsTheMonitor) {
  for (int i = 1; i < 4; ++i) document->work_buffer.records[i] = {kPenDown, 70.0 + 10 * i, 80};
  document->work_buffer.count = 4;
  hold(KeyFunction::DrawOut, kStart + 50, kStart + 150);  // seen by the first poll
  fake.on_sleep([this](std::uint64_t now) {
    if (fake.left_button_down_now()) throw std::runtime_error("the display went away");
    if (now > kStart + 60'000) shell.monitor_run = false;
  });
  EXPECT_EQ(hotkey_monitor(monitor), 0);
  EXPECT_TRUE(shell.monitor_ended);
  EXPECT_FALSE(shell.monitor_run);
  const auto events = fake.events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(
      std::count_if(events.begin(), events.end(),
                    [](const InjectedEvent& e) { return e.kind == InjectedEvent::Kind::Press; }),
      1)
      << "it did reach the stroke";
  EXPECT_EQ(events.back().kind, InjectedEvent::Kind::Release);
  EXPECT_FALSE(fake.left_button_down_now());
  EXPECT_FALSE(fake.overlay_shown());
  ASSERT_FALSE(fake.replay_keys_log().empty());
  EXPECT_FALSE(fake.replay_keys_log().back().taken) << "Esc, Up and Down given back";
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kEmergencyStopText.japanese());
}

}  // namespace
}  // namespace sorami
