// The replay's injected events, their positions and their virtual times.
#include "drawout/draw_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "call_order_platform.h"
#include "drawout/frame_holds.h"
#include "drawout/replay_plan.h"
#include "platform/fake/fake_platform.h"
#include "platform/forwarding_platform.h"
#include "services_fixture.h"

namespace sorami {
namespace {

using Kind = InjectedEvent::Kind;

constexpr std::uint64_t kStart = 1'000'000;
constexpr Rect kWholeScreen{0, 0, 1920, 1080};

struct Replay : ::testing::Test, ServicesFixture {
  std::unique_ptr<Document> document = std::make_unique<Document>();
  std::unique_ptr<DrawOutState> state = std::make_unique<DrawOutState>();
  DrawOut replay{services, *state};

  Replay() {
    // The engine's own steps: the overlay and its preview have tests of their own.
    settings.replay_overlay = false;
    fake.set_clock_ms(kStart);
    load_test_beep();
  }

  void add(int layer, std::uint8_t pen, double x, double y) {
    PointList& list = document->layer_store[layer];
    list.records[list.count++] = {pen, x, y};
  }
  void run(int start_index = 0, int start_layer = 0) {
    draw_out(replay, capture_from(*document, shell), start_index, start_layer);
  }
  std::vector<InjectedEvent> moves() const {
    std::vector<InjectedEvent> out;
    for (const auto& e : fake.events())
      if (e.kind == Kind::Move) out.push_back(e);
    return out;
  }
  int count(Kind kind) const {
    int n = 0;
    for (const auto& e : fake.events()) n += e.kind == kind;
    return n;
  }
};

TEST_F(Replay, OriginMarkerLandsUnderTheRememberedPointer) {
  document->origin_marker = {100, 100};
  state->remembered_pointer = Point{500, 300};
  add(0, 0, 130, 120);
  document->layer_offset[1] = {10, -5};
  add(1, 0, 130, 120);
  run();
  const auto m = moves();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ((Point{m[0].x, m[0].y}), (Point{530, 320}));
  EXPECT_EQ((Point{m[1].x, m[1].y}), (Point{540, 315}));
}

// The plan's positions, and where the pointer lands: the system keeps it on the screen.
TEST_F(Replay, PositionsAddAHalfAndCutTowardZero) {
  const struct {
    double x;
    int asked, landed;
  } cases[] = {
      {10.5, 11, 11}, {10.49, 10, 10}, {-0.7, 0, 0}, {-1.6, -1, 0}, {1e300, 2147483647, 1919}};
  for (const auto& c : cases) add(0, 0, c.x, 0);
  auto snapshot = std::make_unique<ReplaySnapshot>();
  capture_from(*document, shell)(*snapshot);
  std::vector<int> asked;
  walk_plan({snapshot.get(), 0, 0, fake.screen_layout(), {}}, [&](const ReplayStep& s) {
    asked.push_back(s.to.x);
    return true;
  });
  run();
  const auto m = moves();
  ASSERT_EQ(asked.size(), std::size(cases));
  ASSERT_EQ(m.size(), std::size(cases));
  for (std::size_t i = 0; i < m.size(); ++i) {
    EXPECT_EQ(asked[i], cases[i].asked) << cases[i].x;
    EXPECT_EQ(m[i].x, cases[i].landed) << cases[i].x;
  }
}

TEST_F(Replay, AStrokeIsOnePressAndOneReleaseAtTheStrokeEnds) {
  add(0, 0, 10, 10);
  add(0, 1, 10, 10);
  add(0, 1, 20, 10);
  add(0, 0, 20, 10);
  run();
  // Layer start: the 10 ms settle sleep; every step then falls due 33 ms after the previous.
  // The press and the release are steps of their own, a step after the pointer arrived.
  const std::uint64_t t = kStart + 10;
  const std::vector<InjectedEvent> expected = {
      {t, Kind::Move, 10, 10},        // reached with the button up
      {t + 33, Kind::Move, 10, 10},   // the first down point
      {t + 66, Kind::Press, 10, 10},  // pressed after a step's dwell there
      {t + 99, Kind::Move, 15, 10},   // without subdivision: one midpoint, then the point
      {t + 132, Kind::Move, 20, 10},  // the closing up point lies here too: no move into it
      {t + 165, Kind::Release, 20, 10},
      {t + 198, Kind::Move, 21, 10},  // one motion after the last release, and back
      {t + 231, Kind::Move, 20, 10},
  };
  EXPECT_EQ(fake.events(), expected);
}

TEST_F(Replay, SubdivisionStepsEveryWholePixelOfTheLongerAxis) {
  settings.subdivide = true;
  add(0, 1, 0, 0);
  add(0, 1, 5, 2);
  add(0, 1, 6, 3);  // a move of (1, 1) is one step
  add(0, 0, 6, 3);
  run();
  std::vector<Point> positions;
  for (const auto& e : moves()) positions.push_back({e.x, e.y});
  // The closing up point lies on the last down point: the last two are the final motion.
  const std::vector<Point> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2},
                                       {5, 2}, {6, 3}, {7, 3}, {6, 3}};
  EXPECT_EQ(positions, expected);
  EXPECT_EQ(count(Kind::Press), 1);
  EXPECT_EQ(count(Kind::Release), 1);
}

TEST_F(Replay, EscapeCancelsAtOnceAndAResumeRedrawsTheCutSegment) {
  add(0, 0, 1, 1);  // layer 0: one step, so layer 1 starts 10 + 33 + 10 ms after the start
  for (int i = 0; i < 100; ++i) add(1, 1, 100 + i, 100);
  add(2, 0, 900, 900);
  add(3, 0, 900, 900);
  const std::uint64_t layer1 = kStart + 10 + 33 + 10;
  // Every down point takes two steps; a 1-ms tap during the midpoint's wait of point 58 is
  // seen at the next step, the one that reaches 58.
  fake.hold_key(vk::kEscape, layer1 + 66 * 58 + 5, layer1 + 66 * 58 + 6);
  run();
  EXPECT_EQ(state->resume_layer, 1);
  EXPECT_EQ(state->resume_index, 58);
  EXPECT_EQ(state->interrupted_index, 58);
  EXPECT_FALSE(state->draw_out_running);
  const auto events = fake.events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back().kind, Kind::Release);
  EXPECT_EQ(events.back().x, 158);
  EXPECT_EQ(events.back().time_ms, events[events.size() - 2].time_ms) << "released at once";
  EXPECT_EQ(events.back().time_ms, layer1 + 66 * 58 + 33);
  for (const auto& e : events) EXPECT_NE(e.x, 900) << "layers 2 and 3 are skipped";

  // Resuming after the guard presses at point 57 and draws 57 to 58 again (a midpoint that
  // rounds onto 58, then 58), then layers 2, 3.
  fake.clear_events();
  fake.advance_ms(kDrawOutGuardMs);
  run(state->resume_index, state->resume_layer);
  const auto resumed = fake.events();
  ASSERT_GE(resumed.size(), 4u);
  EXPECT_EQ(resumed[0], (InjectedEvent{resumed[0].time_ms, Kind::Move, 157, 100}));
  EXPECT_EQ(resumed[1].kind, Kind::Press);
  EXPECT_EQ(resumed[1].x, 157);
  const auto m = moves();
  EXPECT_EQ(m[1].x, 158);
  EXPECT_EQ(m[2].x, 158);
  EXPECT_EQ(m[m.size() - 3].x, 900) << "then the final motion";
  EXPECT_EQ(state->resume_index, 0);
  EXPECT_EQ(state->interrupted_index, 0);
}

// An 800-pixel side at 200 ms per step with subdivision: Esc stops it within a step, and two
// taps of Up between two reads speed it up twice.
TEST_F(Replay, EscapeStopsALongMoveWithinOneStepAndEveryPressCounts) {
  settings.wait_ms = 200;
  settings.subdivide = true;
  add(0, 1, 0, 0);
  add(0, 1, 800, 0);
  add(0, 0, 800, 0);
  const std::uint64_t first_move = kStart + 10;
  fake.hold_key(vk::kUp, first_move + 50, first_move + 60);
  fake.hold_key(vk::kUp, first_move + 70, first_move + 80);
  // The press is the step after the first move; the taps are read after it.
  const std::uint64_t tap = first_move + 200 + 128 + 17;
  fake.hold_key(vk::kEscape, tap, tap + 1);
  run();
  const auto m = moves();
  const auto events = fake.events();
  ASSERT_GE(m.size(), 3u);
  ASSERT_EQ(events[1].kind, Kind::Press);
  EXPECT_EQ(events[1].time_ms - m[0].time_ms, 200u);
  EXPECT_EQ(m[1].time_ms - events[1].time_ms, 128u)
      << "two presses between two reads: 160, then 128";
  EXPECT_EQ(m[2].time_ms - m[1].time_ms, 128u);
  EXPECT_EQ(events.back().kind, Kind::Release);
  EXPECT_LE(events.back().time_ms, tap + 128);
  EXPECT_LT(m.size(), 10u);
  EXPECT_EQ(state->resume_index, 1);
}

// The user moves the pointer away during a step's wait, or presses the button while the
// replay has it up: the replay pauses before its next move, as at Esc, with a beep; with the
// fail-safe off it runs on.
TEST_F(Replay, TheUserTakingTheMousePausesTheReplayWithinOneStep) {
  const struct {
    const char* what;
    bool enabled;
    Point pointer_to;  // where the user puts the pointer at the time
    bool presses;
  } cases[] = {
      {"moved away", true, {500, 500}, false},
      {"moved by less than the tolerance", true, {103, 100}, false},
      {"button pressed", true, {}, true},
      {"moved away, fail-safe off", false, {500, 500}, false},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    platform.set_clock_ms(kStart);
    Settings s;
    s.replay_overlay = false;
    s.pause_when_user_takes_mouse = c.enabled;
    ShellState sh;
    sh.beep_sound.assign(64, std::byte{1});
    Services sv{platform, s, sh};
    auto st = std::make_unique<DrawOutState>();
    DrawOut r{sv, *st};
    auto doc = std::make_unique<Document>();
    PointList& list = doc->layer_store[0];
    for (int i = 0; i < 20; ++i) list.records[list.count++] = {0, 100.0, 100.0};  // pen up
    const std::uint64_t user_at = kStart + 10 + 33 * 5 + 7;
    if (c.presses) {
      platform.hold_left_button(user_at, user_at + 500);
    } else {
      platform.on_sleep([&, moved = false](std::uint64_t now) mutable {
        if (moved || now < user_at) return;
        platform.set_pointer_position(c.pointer_to);
        moved = true;
      });
    }
    draw_out(r, capture_from(*doc, sh), 0, 0);
    const auto events = platform.events();
    const bool pauses = c.enabled && (c.presses || c.pointer_to.x == 500);
    EXPECT_EQ(events.size(), pauses ? 6u : 20u) << c.what;
    EXPECT_EQ(st->stopped_by, pauses ? ReplayStop::UserMouse : ReplayStop::None) << c.what;
    EXPECT_EQ(st->resume_index, pauses ? 5 : 0) << c.what;
    EXPECT_EQ(platform.sounds().size(), pauses ? 2u : 1u) << c.what << ": the pause beeps";
  }
}

// A stroke that runs off the right edge of a 200 x 100 screen and comes back: the move out is
// drawn to the last pixel on the screen, the pen lifts there and goes down again at the first
// pixel where the path returns; the pointer stays at the edge meanwhile, as the system keeps
// it, and that is no user's move. The title said so first. With the fail-safe off the pen stays
// down (the server draws along the edge).
TEST_F(Replay, MovesOffTheScreenLiftThePen) {
  for (const bool enabled : {true, false}) {
    FakePlatform platform;
    platform.set_clock_ms(kStart);
    platform.set_screen_area({0, 0, 200, 100});
    Settings s;
    s.replay_overlay = false;
    s.lift_pen_off_screen = enabled;
    ShellState sh;
    Services sv{platform, s, sh};
    auto st = std::make_unique<DrawOutState>();
    DrawOut r{sv, *st};
    auto doc = std::make_unique<Document>();
    PointList& list = doc->layer_store[0];
    for (const PointRecord p :
         {PointRecord{0, 150, 50}, PointRecord{1, 150, 50}, PointRecord{1, 250, 50},
          PointRecord{1, 150, 60}, PointRecord{0, 150, 60}}) {
      list.records[list.count++] = p;
    }
    draw_out(r, capture_from(*doc, sh), 0, 0);
    std::vector<InjectedEvent> got;
    for (auto e : platform.events()) got.push_back({0, e.kind, e.x, e.y});
    std::vector<InjectedEvent> lifted = {
        {0, Kind::Move, 150, 50}, {0, Kind::Move, 150, 50},    {0, Kind::Press, 150, 50},
        {0, Kind::Move, 199, 50}, {0, Kind::Release, 199, 50},
    };
    // The rest of the midpoint's move, the corner's approach steps, the corner, the steps away
    // from it and the midpoint back: all off the screen, then the way back onto it.
    for (int k = 0; k < 6; ++k) lifted.push_back({0, Kind::Move, 199, 50});
    for (const InjectedEvent e :
         {InjectedEvent{0, Kind::Move, 199, 55}, InjectedEvent{0, Kind::Move, 199, 55},
          InjectedEvent{0, Kind::Press, 199, 55}, InjectedEvent{0, Kind::Move, 150, 60},
          InjectedEvent{0, Kind::Release, 150, 60}, InjectedEvent{0, Kind::Move, 151, 60},
          InjectedEvent{0, Kind::Move, 150, 60}}) {
      lifted.push_back(e);
    }
    if (enabled) {
      EXPECT_EQ(got, lifted);
      EXPECT_EQ(st->stopped_by, ReplayStop::None);
      ASSERT_FALSE(platform.titles().empty());
      EXPECT_EQ(platform.titles().front(),
                std::string(kWindowTitle) + std::string(kOffScreenWarning.japanese()));
    } else {
      EXPECT_EQ(std::count_if(got.begin(), got.end(),
                              [](const InjectedEvent& e) { return e.kind == Kind::Press; }),
                1);
    }
  }
}

// Two strokes; another window covers the second one's start (x >= 300) from the start, or
// every window changes once the first stroke is done: the replay pauses before the press.
TEST_F(Replay, AStrokeIsNotPressedIntoAnotherWindow) {
  const struct {
    const char* what;
    bool enabled;
    std::function<std::uint64_t(Point, std::uint64_t)> windows;
    bool pauses;
    int pointer_x = 100;
  } cases[] = {
      {"covered", true, [](Point p, std::uint64_t) -> std::uint64_t { return p.x >= 300 ? 2 : 1; },
       true},
      {"gone", true,
       [](Point, std::uint64_t now) -> std::uint64_t { return now < kStart + 150 ? 1 : 0; }, true},
      {"the same window", true, [](Point, std::uint64_t) -> std::uint64_t { return 1; }, false},
      {"covered, fail-safe off", false,
       [](Point p, std::uint64_t) -> std::uint64_t { return p.x >= 300 ? 2 : 1; }, false},
      // The pointer rests over the desktop beside the target: the target is the window under
      // the first press.
      {"the pointer beside the target", true,
       [](Point p, std::uint64_t) -> std::uint64_t { return p.x < 50 ? 0 : 1; }, false, 20},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    platform.set_clock_ms(kStart);
    platform.set_pointer_position({c.pointer_x, 100});
    platform.script_windows(c.windows);
    Settings s;
    s.replay_overlay = false;
    s.pause_when_target_changes = c.enabled;
    ShellState sh;
    Services sv{platform, s, sh};
    auto st = std::make_unique<DrawOutState>();
    st->remembered_pointer = Point{0, 0};
    DrawOut r{sv, *st};
    auto doc = std::make_unique<Document>();
    PointList& list = doc->layer_store[0];
    for (const PointRecord p :
         {PointRecord{1, 100, 100}, PointRecord{1, 150, 100}, PointRecord{0, 150, 100},
          PointRecord{0, 350, 100}, PointRecord{1, 350, 100}, PointRecord{1, 400, 100},
          PointRecord{0, 400, 100}}) {
      list.records[list.count++] = p;
    }
    draw_out(r, capture_from(*doc, sh), 0, 0);
    int presses = 0;
    for (const auto& e : platform.events()) presses += e.kind == Kind::Press;
    EXPECT_EQ(presses, c.pauses ? 1 : 2) << c.what;
    EXPECT_EQ(st->stopped_by, c.pauses ? ReplayStop::TargetGone : ReplayStop::None) << c.what;
    EXPECT_EQ(st->resume_index, c.pauses ? 4 : 0) << c.what;
  }
}

// A target with higher rights than ours refuses the injected button: the replay pauses at the
// first refused press with the reason, to resume at that stroke once the target takes input,
// instead of moving the pointer over the whole drawing for nothing.
TEST_F(Replay, ATargetThatRefusesTheButtonPausesAtTheFirstPress) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "taken");
    fake.clear_events();
    state->stopped_by = ReplayStop::None;
    fake.refuse_injection(refused);
    document->layer_store[0].count = 0;
    add(0, 0, 50, 100);
    for (const double x : {100.0, 150.0}) add(0, 1, x, 100);
    add(0, 0, 150, 100);
    add(0, 0, 350, 100);
    add(0, 1, 350, 100);
    add(0, 1, 400, 100);
    run();
    fake.set_clock_ms(fake.clock_ms() + 5000);
    EXPECT_EQ(state->stopped_by, refused ? ReplayStop::TargetRefusesInput : ReplayStop::None);
    EXPECT_EQ(count(Kind::Press), refused ? 0 : 2);
    if (refused) {
      EXPECT_EQ(count(Kind::Move), 2) << "no blind replay after the refused press";
    }
    EXPECT_EQ(state->resume_index, refused ? 1 : 0);
    EXPECT_EQ(state->progress.overlay.pause_reason,
              refused ? pause_reason_text(ReplayStop::TargetRefusesInput).japanese() : "");
  }
}

// The pointer's sample lags the replay's moves (a raw-input thread that has not yet seen the
// server handle them): the seemingly moved pointer is confirmed on the replay's connection and
// nobody's move pauses nothing; a real move still pauses.
TEST_F(Replay, AStaleSampleOfThePointerIsConfirmedBeforeAPause) {
  const struct {
    int lag;
    bool user_moves;
    bool pauses;
  } cases[] = {{1, false, false}, {3, false, false}, {0, true, true}, {2, true, true}};
  for (const auto& c : cases) {
    ServicesFixture f;
    f.fake.set_clock_ms(kStart);
    f.settings.replay_overlay = false;
    f.fake.lag_pointer_samples(c.lag);
    auto doc = std::make_unique<Document>();
    PointList& list = doc->layer_store[0];
    for (int i = 0; i < 20; ++i) list.records[list.count++] = {0, 10.0 * i, 100.0};
    if (c.user_moves) {
      f.fake.on_sleep([&, moved = false](std::uint64_t now) mutable {
        if (moved || now < kStart + 10 + 33 * 5 + 7) return;
        for (int k = 0; k < 4; ++k) f.fake.set_pointer_position({900, 900});  // past the lag
        moved = true;
      });
    }
    auto st = std::make_unique<DrawOutState>();
    DrawOut r{f.services, *st};
    draw_out(r, capture_from(*doc, f.shell), 0, 0);
    EXPECT_EQ(st->stopped_by, c.pauses ? ReplayStop::UserMouse : ReplayStop::None)
        << "lag " << c.lag << (c.user_moves ? ", the user moves" : "");
  }
}

// A stroke that starts off the screen and comes onto it: no window lies at its start, which is
// no change of the target; the pen goes down where the stroke enters the screen, in the
// target. A resume from a point off the screen does the same.
TEST_F(Replay, AStrokeStartingOffTheScreenIsNoChangeOfTarget) {
  fake.set_screen_area({0, 0, 200, 100});
  fake.script_windows([](Point p, std::uint64_t) -> std::uint64_t {
    return p.x >= 0 && p.x < 200 && p.y >= 0 && p.y < 100 ? 1 : 0;
  });
  add(0, 0, -50, 50);
  add(0, 1, -50, 50);
  add(0, 1, -30, 50);
  add(0, 1, 50, 50);
  add(0, 1, 100, 50);
  add(0, 0, 100, 50);
  replay.trigger_down = [] { return true; };  // the warning's second press
  for (const int start : {0, 3}) {
    fake.clear_events();
    fake.advance_ms(kDrawOutGuardMs);
    run(start, 0);
    EXPECT_EQ(state->stopped_by, ReplayStop::None) << "from " << start;
    std::vector<Point> presses;
    for (const auto& e : fake.events()) {
      if (e.kind == Kind::Press) presses.push_back({e.x, e.y});
    }
    EXPECT_EQ(presses, (std::vector<Point>{{0, 50}})) << "from " << start;
  }
}

// After a pause for another window over the next stroke, a resume presses only into the window
// the replay began on: while the other still covers the stroke it pauses again, pressing
// nothing; once it is gone the stroke is drawn.
TEST_F(Replay, AResumeKeepsTheReplaysTarget) {
  std::uint64_t covered_until = UINT64_MAX;
  fake.script_windows([&](Point p, std::uint64_t now) -> std::uint64_t {
    return p.x >= 300 && now < covered_until ? 2 : 1;
  });
  for (const PointRecord p :
       {PointRecord{0, 100, 100}, PointRecord{1, 100, 100}, PointRecord{1, 150, 100},
        PointRecord{0, 150, 100}, PointRecord{0, 350, 100}, PointRecord{1, 350, 100},
        PointRecord{1, 400, 100}, PointRecord{0, 400, 100}}) {
    add(0, p.pen, p.x, p.y);
  }
  run();
  ASSERT_EQ(state->stopped_by, ReplayStop::TargetGone);
  ASSERT_EQ(count(Kind::Press), 1);
  fake.clear_events();
  fake.advance_ms(kDrawOutGuardMs);
  run(state->resume_index, state->resume_layer);
  EXPECT_EQ(state->stopped_by, ReplayStop::TargetGone);
  EXPECT_EQ(count(Kind::Press), 0) << "nothing pressed into the covering window";
  covered_until = fake.clock_ms();
  fake.advance_ms(kDrawOutGuardMs);
  run(state->resume_index, state->resume_layer);
  EXPECT_EQ(state->stopped_by, ReplayStop::None);
  EXPECT_EQ(count(Kind::Press), 1);
}

// Esc tapped, or the program closing, just before a layer's first step, whose first point is
// down: the replay stops before it presses, with or without the dwell before a press.
TEST_F(Replay, EscOrQuitJustBeforeALayersFirstStepClicksNoDot) {
  for (const bool quit : {false, true}) {
    for (const std::int32_t hold : {17, 0}) {
      ServicesFixture f;
      f.fake.set_clock_ms(kStart);
      f.settings.replay_overlay = false;
      f.settings.frame_hold_ms = hold;
      auto doc = std::make_unique<Document>();
      doc->layer_store[0].records[doc->layer_store[0].count++] = {0, 5, 5};
      PointList& list = doc->layer_store[1];
      for (const PointRecord p :
           {PointRecord{1, 10, 10}, PointRecord{1, 20, 10}, PointRecord{0, 20, 10}}) {
        list.records[list.count++] = p;
      }
      auto st = std::make_unique<DrawOutState>();
      // During layer 0's one step, after its keys were read.
      const std::uint64_t at = kStart + 10 + 20;
      if (quit) {
        f.fake.on_sleep([&](std::uint64_t now) {
          if (now >= at) st->stop_requested = true;
        });
      } else {
        f.fake.hold_key(vk::kEscape, at, at + 1);
      }
      DrawOut r{f.services, *st};
      draw_out(r, capture_from(*doc, f.shell), 0, 0);
      int presses = 0;
      for (const auto& e : f.fake.events()) presses += e.kind == Kind::Press;
      EXPECT_EQ(presses, 0) << (quit ? "quit" : "Esc") << ", hold " << hold;
      EXPECT_EQ(st->stopped_by, quit ? ReplayStop::Closing : ReplayStop::Escape);
    }
  }
}

// A step whose move came late (the system overslept the wait before it) still holds a whole
// frame from the move, not from its deadline.
TEST_F(Replay, AHoldLastsAFrameFromALateMove) {
  settings.wait_ms = 5;
  add(0, 0, 0, 0);
  add(0, 1, 0, 0);
  add(0, 1, 100, 0);
  add(0, 0, 100, 0);
  // The second sleep oversleeps by 12 ms: the move to the press point, which dwells there a
  // frame before the press, comes late.
  int sleeps = 0;
  fake.on_sleep([&](std::uint64_t) {
    if (++sleeps == 2) fake.advance_ms(12);
  });
  run();
  const auto events = fake.events();
  std::size_t press = 0;
  while (events[press].kind != Kind::Press) ++press;
  ASSERT_GT(press, 0u);
  ASSERT_LT(press + 1, events.size());
  EXPECT_GT(events[press - 1].time_ms, kStart + 10 + 5) << "the move came late";
  EXPECT_GE(events[press].time_ms - events[press - 1].time_ms, 18u) << "the dwell";
  EXPECT_GE(events[press + 1].time_ms - events[press].time_ms, 18u) << "the press's hold";
}

// However a replay ends, it leaves nothing held: not the running flag after a normal end, and
// not the button or the fine timer when a platform call throws in the middle of a stroke.
TEST_F(Replay, AReplayLeavesTheButtonTheTimerAndTheFlagAsItFoundThem) {
  add(0, 1, 10, 10);
  add(0, 1, 50, 10);
  add(0, 0, 50, 10);
  run();
  EXPECT_FALSE(state->draw_out_running) << "after a replay that ended normally";
  EXPECT_EQ(fake.fine_timer_depth(), 0);

  struct Failing final : ForwardingPlatform {
    using ForwardingPlatform::ForwardingPlatform;
    int moves = 0;
    void move_pointer(Point p) override {
      if (++moves == 3) throw std::runtime_error("the display went away");
      inner_.move_pointer(p);
    }
  } failing(fake);
  Services sv{failing, settings, shell};
  auto st = std::make_unique<DrawOutState>();
  DrawOut r{sv, *st};
  fake.clear_events();
  EXPECT_THROW(draw_out(r, capture_from(*document, shell), 0, 0), std::runtime_error);
  ASSERT_FALSE(fake.events().empty());
  EXPECT_EQ(fake.events().back().kind, Kind::Release) << "the pressed button let go";
  EXPECT_FALSE(st->button_down);
  EXPECT_FALSE(st->draw_out_running);
  EXPECT_EQ(fake.fine_timer_depth(), 0);
}

TEST_F(Replay, SpeedKeysChangeTheWaitForTheRestOfTheLayerOnly) {
  for (int i = 0; i < 10; ++i) add(0, 0, i, 0);
  for (int i = 0; i < 3; ++i) add(1, 0, i, 0);
  const std::uint64_t t = kStart + 10;
  // Up is read after each step: held at the first reading and again at the third.
  fake.hold_key(vk::kUp, t + 33, t + 34);
  fake.hold_key(vk::kUp, t + 33 + 26 + 26, t + 33 + 26 + 27);
  run();
  const auto m = moves();
  ASSERT_EQ(m.size(), 13u);
  EXPECT_EQ(m[1].time_ms - m[0].time_ms, 33u);
  EXPECT_EQ(m[2].time_ms - m[1].time_ms, 26u);
  EXPECT_EQ(m[3].time_ms - m[2].time_ms, 26u) << "a key still held is not a new press";
  EXPECT_EQ(m[4].time_ms - m[3].time_ms, 20u);
  EXPECT_EQ(m[9].time_ms - m[8].time_ms, 20u);
  EXPECT_EQ(m[12].time_ms - m[11].time_ms, 33u) << "the next layer starts at wait_ms again";
  EXPECT_EQ(settings.wait_ms, 33);
}

// Each case: the configured wait, the key pressed once after the first step, the next wait.
struct SpeedCase {
  std::int32_t wait;
  int key;
  std::uint64_t next;
};

TEST_F(Replay, SpeedKeysStopAtTheirBoundsOnlyTowardThem) {
  const SpeedCase cases[] = {{33, vk::kUp, 26},     {33, vk::kDown, 41},   {1000, vk::kUp, 800},
                             {5, vk::kUp, 5},       {188, vk::kDown, 200}, {200, vk::kDown, 200},
                             {1000, vk::kDown, 200}};
  for (const auto& c : cases) {
    ServicesFixture each;
    each.fake.set_clock_ms(kStart);
    each.settings.wait_ms = c.wait;
    each.settings.replay_overlay = false;
    auto st = std::make_unique<DrawOutState>();
    DrawOut r{each.services, *st};
    for (int i = 0; i < 3; ++i) add(0, 0, i, 0);
    const std::uint64_t first_step_done = kStart + 10 + static_cast<std::uint64_t>(c.wait);
    each.fake.hold_key(c.key, first_step_done, first_step_done + 1);
    draw_out(r, capture_from(*document, each.shell), 0, 0);
    std::vector<std::uint64_t> times;
    for (const auto& e : each.fake.events()) times.push_back(e.time_ms);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[2] - times[1], c.next) << c.wait << " key " << c.key;
    document->layer_store[0].count = 0;
  }
}

TEST_F(Replay, ASecondReplayWithinFourSecondsOnlyBeeps) {
  add(0, 0, 1, 1);
  run();
  const auto beeps_after_first = fake.sounds().size();
  fake.clear_events();
  fake.advance_ms(3000);
  run();
  EXPECT_TRUE(fake.events().empty());
  EXPECT_EQ(fake.sounds().size(), beeps_after_first + 1);
  fake.advance_ms(1000);
  run();
  EXPECT_EQ(moves().size(), 1u);
}

// The guard keeps a finished replay from starting again; a paused one resumes at once.
TEST_F(Replay, AResumeOfAStoppedReplayIsNotHeldByTheGuard) {
  for (int i = 0; i < 20; ++i) add(0, 0, 100 + i, 100);
  fake.hold_key(vk::kEscape, kStart + 10 + 33 * 5 + 5, kStart + 10 + 33 * 5 + 6);
  run();
  ASSERT_EQ(state->resume_index, 6);
  fake.clear_events();
  fake.advance_ms(500);
  run(state->resume_index, state->resume_layer);
  const auto m = moves();
  ASSERT_FALSE(m.empty()) << "resumed within the guard";
  EXPECT_EQ(m.front().x, 105);
  EXPECT_EQ(m.back().x, 119);
  EXPECT_EQ(state->resume_index, 0);
}

TEST_F(Replay, AReplayRightAfterStartUpIsNotRefused) {
  fake.set_clock_ms(100);
  add(0, 0, 1, 1);
  run();
  EXPECT_EQ(moves().size(), 1u);
}

TEST_F(Replay, PortraitModeRefusesWithAMessageAndLeavesTheWindow) {
  shell.portrait_mode = true;
  add(0, 0, 1, 1);
  run();
  EXPECT_TRUE(fake.events().empty());
  ASSERT_EQ(fake.message_boxes().size(), 1u);
  EXPECT_EQ(fake.message_boxes()[0].text, kReplayPortraitRefusal.japanese());
  EXPECT_EQ(fake.message_boxes()[0].caption, "注意");
  EXPECT_EQ(fake.lower_count(), 0);
  EXPECT_TRUE(fake.fitted_sizes().empty());
}

// The window thread switches the layout while the trigger is still held, or while the replay
// runs: the refusal sees the first, the window's fit at the end the second.
TEST_F(Replay, TheLayoutIsTheOneInForceAtTheSnapshotAndAtTheEnd) {
  add(0, 0, 1, 1);
  add(0, 0, 2, 2);
  fake.hold_key('B', 0, kStart + 50);
  fake.on_sleep([this](std::uint64_t now) {
    if (now >= kStart + 20 && now < kStart + 50) shell.portrait_mode = true;
  });
  const int keys[] = {'B'};
  draw_out(replay, capture_from(*document, shell), 0, 0, keys);
  EXPECT_TRUE(fake.events().empty());
  ASSERT_EQ(fake.message_boxes().size(), 1u);
  EXPECT_EQ(fake.message_boxes()[0].text, kReplayPortraitRefusal.japanese());
  EXPECT_EQ(fake.lower_count(), 0);
  EXPECT_EQ(fake.fine_timer_depth(), 0);

  shell.portrait_mode = false;
  fake.on_sleep([this](std::uint64_t) {
    if (!fake.events().empty()) shell.portrait_mode = true;
  });
  run();
  EXPECT_EQ(moves().size(), 2u);
  EXPECT_EQ(fake.fitted_sizes(), (std::vector<Size>{{900, 900}}))
      << "switched to portrait during the replay";
}

TEST_F(Replay, TheWindowGoesDownFirstAndComesBackAtTheCanvasSize) {
  settings.canvas_width = 1024;
  settings.canvas_height = 600;
  add(0, 0, 1, 1);
  run();
  EXPECT_EQ(fake.lower_count(), 1);
  ASSERT_EQ(fake.fitted_sizes().size(), 1u);
  EXPECT_EQ(fake.fitted_sizes()[0], (Size{1124, 700}));
  EXPECT_EQ(fake.fine_timer_depth(), 0) << "every begin has its end";
}

TEST_F(Replay, ALayerEndingOnADownPointReleasesTheButtonBeforeTheNext) {
  add(0, 1, 10, 10);
  add(0, 1, 20, 10);  // cut off by the capacity: no closing up point
  add(1, 0, 50, 50);
  run();
  const auto events = fake.events();
  std::size_t release = 0;
  while (release < events.size() && events[release].kind != Kind::Release) ++release;
  ASSERT_LT(release, events.size());
  EXPECT_EQ(events[release].x, 20);
  EXPECT_EQ(events.back().kind, Kind::Move);
  EXPECT_EQ(events.back().x, 50);
  EXPECT_FALSE(state->button_down);
}

TEST_F(Replay, StartIndexAtOrBeyondTheCountReadsNoPoint) {
  add(0, 0, 1, 1);
  add(1, 0, 7, 7);
  run(1, 0);  // equal to the count: nothing of layer 0
  auto m = moves();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].x, 7);

  fake.clear_events();
  fake.advance_ms(kDrawOutGuardMs);
  state->interrupted_index = 5;
  run(5, 0);  // beyond: the layer shrank since the cancel; the next layers follow
  m = moves();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].x, 7);
  EXPECT_EQ(state->interrupted_index, 0);
}

TEST_F(Replay, HiddenLayersAreSkippedAndALaterLayerStartsAtZero) {
  add(0, 0, 1, 1);
  add(0, 0, 2, 2);
  add(1, 0, 3, 3);
  add(1, 0, 4, 4);
  document->layer_visible[0] = 0;
  run(1, 0);
  const auto m = moves();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].x, 3);
}

TEST_F(Replay, DebugSpeedBeepsAtEveryPenDownStep) {
  settings.wait_ms = 1000;
  add(0, 1, 0, 0);
  add(0, 1, 10, 0);
  add(0, 0, 10, 0);
  run();
  // The press, the midpoint and the point, and the final beep.
  EXPECT_EQ(fake.sounds().size(), 4u);
}

TEST_F(Replay, EditsDuringTheReplayDoNotReachIt) {
  add(0, 0, 1, 1);
  add(0, 0, 2, 2);
  add(0, 0, 3, 3);
  fake.script_key(vk::kUp, [this](std::uint64_t) {
    document->layer_store[0].count = 0;  // the window thread empties the layer meanwhile
    document->layer_store[0].records[2].x = 99;
    return false;
  });
  run();
  const auto m = moves();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[2].x, 3);
}

TEST_F(Replay, TheTitleShowsProgressAndTimeLeftThenReturns) {
  for (int i = 0; i < 40; ++i) add(0, 0, i, 0);  // 40 steps of 33 ms
  run();
  const auto titles = fake.titles();
  ASSERT_GE(titles.size(), 3u);
  EXPECT_EQ(titles.front(), "Sorami 2% 0:02") << "after the first step: 39 steps left";
  EXPECT_EQ(titles.back(), "Sorami");
  // Posted a few times a second, not at every step.
  EXPECT_LE(titles.size(), 2 + 40 * 33 / kTitleIntervalMs);
}

TEST_F(Replay, NothingIsInjectedWhileTheTriggerKeysAreHeld) {
  add(0, 0, 5, 5);
  fake.hold_key(vk::kShift, 0, kStart + 95);
  fake.hold_key('B', 0, kStart + 42);
  const int keys[] = {'B', vk::kShift, vk::kControl};
  draw_out(replay, capture_from(*document, shell), 0, 0, keys);
  const auto events = fake.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_GE(events[0].time_ms, kStart + 95 + 10);
  ASSERT_EQ(fake.window_events().size(), 2u);
  EXPECT_EQ(fake.window_events()[0].kind, WindowEvent::Kind::LowerAndShrink);
  EXPECT_GE(fake.window_events()[0].time_ms, kStart + 95);
}

TEST_F(Replay, EscapeWhileTheTriggerIsHeldAbandonsBeforeAnything) {
  add(0, 0, 5, 5);
  state->resume_index = 7;
  state->resume_layer = 2;
  state->interrupted_index = 7;
  fake.hold_key('N', 0, kStart + 1000);
  fake.hold_key(vk::kEscape, kStart + 30, kStart + 40);
  const int keys[] = {'N'};
  draw_out(replay, capture_from(*document, shell), 7, 2, keys);
  EXPECT_TRUE(fake.events().empty());
  EXPECT_EQ(fake.lower_count(), 0);
  EXPECT_EQ(fake.fine_timer_depth(), 0);
  EXPECT_EQ(state->resume_index, 7);
  EXPECT_EQ(state->interrupted_index, 7);
  fake.advance_ms(1000);
  draw_out(replay, capture_from(*document, shell), 0, 0);
  EXPECT_EQ(moves().size(), 1u) << "an abandoned replay does not start the 4-second guard";
}

// Between a step's wake-up and its next move the replay makes only calls that return at once:
// the clock, and the posted title. Key reads and the user-mouse check, which may ask the X
// server, come before the last wait. (A layer's settle is no step's deadline: the pace starts
// after it, and Esc is read there so that it never lets a first press through.)
TEST_F(Replay, NothingThatMayBlockFallsBetweenAWakeUpAndTheNextMove) {
  CallOrderPlatform platform(fake);
  Services sv{platform, settings, shell};
  DrawOut r{sv, *state};
  settings.subdivide = true;
  settings.replay_overlay = true;  // its panel is posted at the steps
  settings.replay_preview_ms = 0;
  add(0, 0, 0, 0);
  add(0, 1, 5, 0);
  add(0, 1, 9, 4);
  add(0, 0, 9, 4);
  add(1, 1, 20, 0);
  add(1, 0, 20, 0);
  fake.hold_key(vk::kUp, kStart + 40, kStart + 41);
  draw_out(r, capture_from(*document, shell), 0, 0);
  const std::set<std::string> at_once = {"clock_ms",        "tick_count",   "set_title",
                                         "request_repaint", "show_overlay", "hide_overlay"};
  // The calls since the last wake-up, checked when the next move comes.
  std::vector<std::string> since_wake;
  bool awake = false;
  int wake_ups = 0;
  for (const std::string& call : platform.calls()) {
    if (call == "settled") {
      awake = false;
    } else if (call == "woke") {
      awake = true;
      since_wake.clear();
    } else if (call == "move" || call == "button") {
      if (awake) ++wake_ups;
      for (const std::string& c : since_wake) {
        EXPECT_TRUE(at_once.contains(c)) << c << " before move " << wake_ups;
      }
      awake = false;
    } else if (awake) {
      since_wake.push_back(call);
    }
  }
  EXPECT_GE(wake_ups, 8);
}

// At 5 ms per step with 17-ms holds: the press, the sharp corner, the stroke's end and the
// release each wait a frame; the gentle bend and the midpoints keep 5 ms. A hold of 0 paces
// every step alike. The estimate counts what the holds add.
TEST_F(Replay, PressesReleasesEndsAndSharpCornersHoldForAFrame) {
  settings.wait_ms = 5;
  add(0, 0, 0, 0);
  add(0, 1, 0, 0);      // press
  add(0, 1, 100, 0);    // a gentle bend (about 6 degrees) next
  add(0, 1, 200, 10);   // a sharp corner (90 degrees) next
  add(0, 1, 200, 110);  // the stroke's end
  add(0, 0, 200, 110);  // release
  add(0, 0, 300, 300);
  for (const std::int32_t hold : {17, 0}) {
    settings.frame_hold_ms = hold;
    fake.clear_events();
    fake.advance_ms(kDrawOutGuardMs);
    run();
    std::vector<std::uint64_t> waits;
    const auto m = moves();
    for (std::size_t i = 1; i < m.size(); ++i) waits.push_back(m[i].time_ms - m[i - 1].time_ms);
    // Moves: up, press point (a dwell, then the press), midpoint, bend, midpoint, two approach
    // steps, corner, two steps away, midpoint, end (a dwell, then the release), up, and the
    // final motion there and back. A hold lasts a frame from the end of the millisecond of its
    // move; without holds nothing dwells.
    const std::vector<std::uint64_t> held = {5, 36, 5, 5, 5, 5, 5, 18, 5, 5, 5, 36, 5, 5};
    const std::vector<std::uint64_t> plain(14, 5);
    EXPECT_EQ(waits, hold ? held : plain) << "hold " << hold;
  }
  EXPECT_EQ(frame_hold_extra_ms(4, 5, 17), 52) << "18 ms a hold, as it lasts";
}

// A platform that oversleeps the first sleep by 15 ms: the step after it is late and waits the
// shortest time, and the deadlines after it stay where the wait put them.
TEST(Pace, ALateStepWaitsOneMillisecondAndLaterDeadlinesDoNotDrift) {
  FakePlatform fake;
  fake.set_clock_ms(kStart);
  bool overslept = false;
  fake.on_sleep([&](std::uint64_t) {
    if (overslept) return;
    overslept = true;
    fake.advance_ms(15);
  });
  auto state = std::make_unique<DrawOutState>();
  state->pacing_clock = kStart;
  struct Step {
    std::uint64_t deadline, woken;
  };
  const Step steps[] = {
      {kStart + 10, kStart + 25},  // overslept
      {kStart + 20, kStart + 26},  // late: one millisecond
      {kStart + 30, kStart + 30},
      {kStart + 40, kStart + 40},
  };
  for (const Step& step : steps) {
    pace(fake, *state, 10);
    EXPECT_EQ(state->pacing_clock, step.deadline);
    EXPECT_EQ(fake.clock_ms(), step.woken) << "deadline " << step.deadline - kStart;
  }
  EXPECT_EQ(fake.sleep_count(), 4);
}

// The plain plan (no dwell, no approach steps, no final motion) paces what the design paces,
// but for a zero-length move into a stroke's closing point, whose release comes with the step
// that reached it.
TEST(ReplaySteps, CountsWhatTheReplayPaces) {
  auto snapshot = std::make_unique<ReplaySnapshot>();
  snapshot->visible = {1, 0, 1, 1};
  auto& layer = snapshot->layers[0];
  const PointRecord points[] = {{0, 0, 0}, {1, 0, 0}, {1, 5, 2}, {1, 6, 3}, {0, 6, 3}};
  for (const auto& p : points) layer.records[layer.count++] = p;
  snapshot->layers[1].count = 5;  // hidden
  const auto steps = [&](int start, bool subdivide) {
    PlanOptions plain{subdivide, true, false, false, false};
    const ReplayPlan plan{snapshot.get(), start, 0, ScreenLayout::of(std::array{kWholeScreen}),
                          plain};
    return summarize_plan(plan).steps;
  };
  EXPECT_EQ(steps(0, false), 1 + 1 + 2 + 2);
  EXPECT_EQ(steps(0, true), 1 + 1 + 5 + 1);
  EXPECT_EQ(steps(4, false), 1 + 1) << "a resume starts with the point before, its own predecessor";
  EXPECT_EQ(steps(5, false), 0);
}

TEST(ReplaySteps, TitleFormat) {
  EXPECT_EQ(progress_title("Sorami", 42, 100, 190'000), "Sorami 42% 3:10");
  EXPECT_EQ(progress_title("Sorami", 0, 0, 0), "Sorami 100% 0:00");
}

// The seconds of "About %dsec" and of the title's "M:SS".
int estimate_seconds(const StatusText& text) {
  int seconds = -1;
  std::sscanf(std::string(text.view()).c_str(), "About %dsec", &seconds);
  return seconds;
}
int title_seconds(const std::string& title) {
  int percent = -1;
  int minutes = -1;
  int seconds = -1;
  std::sscanf(title.c_str(), "Sorami %d%% %d:%d", &percent, &minutes, &seconds);
  return minutes * 60 + seconds;
}

// The window's estimate is the replay's plan: the time the title starts from and the time the
// replay takes, with the approach steps at sharp vertices, the dwells and the frame holds; a
// hidden layer replays nothing and counts nothing.
TEST_F(Replay, TheEstimateIsWhatTheTitleSaysAndTheReplayTakes) {
  settings.replay_preview_ms = 0;
  for (int s = 0; s < 20; ++s) {
    for (int i = 0; i < 25; ++i) add(0, 1, 100 + 20 * i, 100 + 30 * s + (i % 2 ? 15 : 0));
    add(0, 0, 580, 100 + 30 * s);
  }
  for (int i = 0; i < 400; ++i) add(1, i % 2 ? kPenDown : kPenUp, i, 500);
  document->layer_visible[1] = 0;
  const struct { std::int32_t wait_ms, hold_ms; } cases[] = {{5, 17}, {33, 17}, {5, 0}, {200, 17}};
  for (const auto& c : cases) {
    settings.wait_ms = c.wait_ms;
    settings.frame_hold_ms = c.hold_ms;
    fake.advance_ms(kDrawOutGuardMs);
    const std::size_t titles_before = fake.titles().size();
    const int estimate = estimate_seconds(document_estimate_text(*document, settings));
    const std::uint64_t began = fake.clock_ms();
    run();
    const double took_s = static_cast<double>(fake.clock_ms() - began) / 1000.0;
    EXPECT_NEAR(estimate, took_s, 1.0) << c.wait_ms << " ms, holds " << c.hold_ms;
    ASSERT_GT(fake.titles().size(), titles_before);
    const std::string first_title = fake.titles()[titles_before];
    EXPECT_NEAR(title_seconds(first_title), estimate, 1.0)
        << c.wait_ms << " ms, holds " << c.hold_ms << ": " << first_title;
  }
}

// A resume's percentage counts over the whole drawing: stopped halfway, it goes on from about
// half, and the time it shows is what is left.
TEST_F(Replay, AResumeCountsItsPercentageOverTheWholeDrawing) {
  settings.replay_preview_ms = 0;
  settings.wait_ms = 10;
  for (int s = 0; s < 100; ++s) {
    add(0, 1, 100, 100 + 5 * s);
    add(0, 1, 300, 100 + 5 * s);
    add(0, 0, 300, 100 + 5 * s);
  }
  auto snapshot = std::make_unique<ReplaySnapshot>();
  capture_from(*document, shell)(*snapshot);
  const ReplayPlan rest{snapshot.get(), 150, 0, fake.screen_layout(), plan_options(settings)};
  const double rest_s = static_cast<double>(plan_duration_ms(summarize_plan(rest), settings.wait_ms,
                                                             settings.frame_hold_ms)) /
                        1000.0;
  run(150, 0);
  ASSERT_FALSE(fake.titles().empty());
  const std::string first_title = fake.titles().front();
  int percent = -1;
  std::sscanf(first_title.c_str(), "Sorami %d%%", &percent);
  EXPECT_GE(percent, 49) << first_title;
  EXPECT_LE(percent, 51) << first_title;
  EXPECT_NEAR(title_seconds(first_title), rest_s, 1.0);
}

}  // namespace
}  // namespace sorami
