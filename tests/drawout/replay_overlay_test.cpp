// What the overlay is told during a replay, and when: the running panel, the paused panel, the
// preview with its timing and its cancel, and the second press a drawing off the screen needs.
#include "drawout/replay_overlay.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "drawout/draw_out.h"
#include "drawout/replay_plan.h"
#include "drawout/replay_preview.h"
#include "drawout/replay_progress.h"
#include "platform/fake/fake_platform.h"
#include "services_fixture.h"

namespace sorami {
namespace {

// The fake's screen, one monitor.
constexpr Rect kMonitor{0, 0, 1920, 1080};

ReplayPlan plan_of(const ReplaySnapshot& snapshot, std::span<const Rect> monitors,
                   PlanOptions options = {}) {
  return {&snapshot, 0, 0, ScreenLayout::of(monitors), options};
}
ReplayPlan plan_of(const ReplaySnapshot& snapshot, PlanOptions options = {}) {
  return plan_of(snapshot, std::array{kMonitor}, options);
}
constexpr std::uint64_t kStart = 1'000'000;

struct Overlay : ::testing::Test, ServicesFixture {
  std::unique_ptr<Document> document = std::make_unique<Document>();
  std::unique_ptr<DrawOutState> state = std::make_unique<DrawOutState>();
  DrawOut replay{services, *state, [this] { return fake.key_down_now('B'); }, "B", "N", "B"};
  const int trigger_keys[1] = {'B'};

  Overlay() {
    fake.set_clock_ms(kStart);
    state->remembered_pointer = Point{100, 100};
  }
  // A horizontal stroke of the points from x0 to x1 in steps of 10, at height y.
  void stroke(int layer, int x0, int x1, int y) {
    PointList& list = document->layer_store[layer];
    for (int x = x0; x <= x1; x += 10) list.records[list.count++] = {1, double(x), double(y)};
    list.records[list.count++] = {0, double(x1), double(y)};
  }
  void run(int start_index = 0, int start_layer = 0) {
    draw_out(replay, capture_from(*document, shell), start_index, start_layer, trigger_keys);
  }
  std::uint64_t first_event_ms() const { return fake.events().at(0).time_ms; }
};

TEST_F(Overlay, TheRunningPanelComesBeforeTheFirstClickFollowsTheReplayAndGoesAtItsEnd) {
  settings.replay_preview_ms = 0;
  settings.verify_replay = false;  // no finished panel with a figure
  stroke(0, 0, 300, 0);
  run();
  const auto log = fake.overlay_log();
  const auto events = fake.events();
  ASSERT_GE(log.size(), 4u);
  EXPECT_TRUE(log.front().shown);
  EXPECT_TRUE(log.front().text.starts_with("描き出し中　0%")) << log.front().text;
  EXPECT_TRUE(log.front().outline.empty());
  EXPECT_LE(log.front().time_ms, events.front().time_ms);
  EXPECT_FALSE(log.back().shown) << "gone when the replay ends";
  EXPECT_GE(log.back().time_ms, events.back().time_ms);
  // The drawing runs along the top: the panel stands at the bottom.
  for (std::size_t i = 0; i + 1 < log.size(); ++i) {
    EXPECT_TRUE(log[i].shown);
    EXPECT_EQ(log[i].corner, ScreenCorner::BottomRight);
    EXPECT_NE(log[i].text.find("Escキー：キャンセル　↑：速く　↓：遅く"), std::string::npos);
  }
  EXPECT_NE(log[log.size() - 2].text.find("%"), std::string::npos);
  EXPECT_NE(log[log.size() - 2].text, log.front().text) << "the figures move on";
  // After the first step's, the updates are throttled like the title.
  for (std::size_t i = 2; i + 1 < log.size(); ++i) {
    EXPECT_GE(log[i].time_ms - log[i - 1].time_ms, kTitleIntervalMs);
  }
}

TEST_F(Overlay, APausedPanelTellsHowToResumeUntilThereIsNothingToResume) {
  settings.replay_preview_ms = 0;
  stroke(0, 0, 0, 0);
  stroke(1, 0, 990, 0);
  fake.hold_key(vk::kEscape, kStart + 600, kStart + 670);
  run();
  ASSERT_EQ(state->resume_layer, 1);
  const auto paused = fake.overlay_log().back();
  ASSERT_TRUE(paused.shown);
  EXPECT_TRUE(paused.text.starts_with("中断中　")) << paused.text;
  EXPECT_NE(paused.text.find("レイヤー2 の中断[" + std::to_string(state->resume_index.load()) +
                             "]から続けられます"),
            std::string::npos)
      << paused.text;
  EXPECT_NE(paused.text.find("再開は N　最初からは B"), std::string::npos) << paused.text;

  const std::size_t records = fake.overlay_log().size();
  follow_resume_position(fake, state->progress.overlay, state->resume_layer, state->resume_index);
  EXPECT_EQ(fake.overlay_log().size(), records) << "still something to resume";
  follow_resume_position(fake, state->progress.overlay, 0, 0);
  EXPECT_FALSE(fake.overlay_shown());
  follow_resume_position(fake, state->progress.overlay, 0, 0);
  EXPECT_EQ(fake.overlay_log().size(), records + 1) << "hidden once";
}

TEST_F(Overlay, ThePreviewShowsTheLinesWhereTheyLandForItsTimeBeforeTheFirstClick) {
  document->origin_marker = {50, 50};
  stroke(0, 50, 70, 60);
  run();
  const auto log = fake.overlay_log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_TRUE(log[0].text.starts_with("描き出しの予告：0.6秒後に始まります")) << log[0].text;
  const std::vector<ScreenLine> lines = {{{100, 110}, {110, 110}}, {{110, 110}, {120, 110}}};
  EXPECT_EQ(log[0].outline, lines);
  EXPECT_FALSE(log[0].warning);
  EXPECT_GE(first_event_ms(), log[0].time_ms + 600);
  EXPECT_LE(first_event_ms(), log[0].time_ms + 600 + 10 + 33 + 33);
  EXPECT_TRUE(log[1].outline.empty()) << "the running panel replaces the outline";
  EXPECT_TRUE(log[1].text.starts_with("描き出し中"));
}

// Held for 20 ms, or tapped for 1 ms between two of the preview's reads.
TEST_F(Overlay, EscDuringThePreviewCancelsWithoutAClick) {
  stroke(0, 0, 100, 0);
  for (const std::uint64_t held : {20, 1}) {
    const std::uint64_t t = fake.clock_ms();
    fake.clear_events();
    fake.hold_key(vk::kEscape, t + 305, t + 305 + held);
    run();
    EXPECT_TRUE(fake.events().empty()) << held;
    EXPECT_EQ(fake.lower_count(), 0);
    EXPECT_EQ(fake.fine_timer_depth(), 0);
    EXPECT_FALSE(state->draw_out_running);
    EXPECT_FALSE(fake.overlay_shown());
    EXPECT_LT(fake.clock_ms(), t + 600) << held;
    fake.advance_ms(100);
  }
  run();
  EXPECT_FALSE(fake.events().empty()) << "a cancelled preview does not start the 4-second guard";
}

// The program closing during the preview, or while a drawing off the screen waits for the
// second press, gives the replay up at once.
TEST_F(Overlay, ClosingDuringThePreviewOrTheSecondPressWaitGivesUpAtOnce) {
  for (const bool off_screen : {false, true}) {
    ServicesFixture each;
    auto st = std::make_unique<DrawOutState>();
    DrawOut r{each.services, *st, [&] { return each.fake.key_down_now('B'); }, "B", "N"};
    each.fake.set_clock_ms(kStart);
    st->remembered_pointer = Point{off_screen ? 1850 : 100, 100};
    document->layer_store[0].count = 0;
    stroke(0, 0, 200, 0);
    each.fake.on_sleep([&](std::uint64_t now) {
      if (now >= kStart + 100) st->stop_requested = true;
    });
    draw_out(r, capture_from(*document, each.shell), 0, 0, trigger_keys);
    EXPECT_TRUE(each.fake.events().empty()) << off_screen;
    EXPECT_FALSE(each.fake.overlay_shown()) << off_screen;
    EXPECT_LE(each.fake.clock_ms(), kStart + 100 + kPreviewPollMs) << off_screen;
  }
}

// Taking the mouse pauses the replay; the paused panel says why.
TEST_F(Overlay, APauseByTheUserTakingTheMouseSaysWhyOnThePanel) {
  settings.replay_preview_ms = 0;
  stroke(0, 0, 300, 0);
  fake.on_sleep([&, moved = false](std::uint64_t now) mutable {
    if (moved || now < kStart + 200) return;
    fake.set_pointer_position({900, 900});
    moved = true;
  });
  run();
  ASSERT_EQ(state->stopped_by, ReplayStop::UserMouse);
  const auto paused = fake.overlay_log().back();
  ASSERT_TRUE(paused.shown);
  EXPECT_NE(paused.text.find("\n一時停止：マウスが動かされました\n"), std::string::npos)
      << paused.text;
}

// Each case: when B is pressed the second time (0: never), when Esc is (0: never), and whether
// the replay then goes ahead.
struct SecondPressCase {
  std::uint64_t press_at;
  std::uint64_t escape_at;
  bool replays;
};

TEST_F(Overlay, ADrawingOffTheScreenWaitsForASecondPressOfTheTrigger) {
  const SecondPressCase cases[] = {
      {2000, 0, true},
      {0, 0, false},  // given up after the wait
      {0, 500, false},
      {3000, 1000, false},
  };
  for (const auto& c : cases) {
    ServicesFixture each;
    each.settings.verify_replay = false;  // the title then holds only what is asked here
    auto st = std::make_unique<DrawOutState>();
    DrawOut r{each.services, *st, [&] { return each.fake.key_down_now('B'); }, "B", "N"};
    each.fake.set_clock_ms(kStart);
    st->remembered_pointer = Point{1850, 100};  // 200 px of line from there
    document->layer_store[0].count = 0;
    stroke(0, 0, 200, 0);
    if (c.press_at) each.fake.hold_key('B', kStart + c.press_at, kStart + c.press_at + 100);
    if (c.escape_at)
      each.fake.hold_key(vk::kEscape, kStart + c.escape_at, kStart + c.escape_at + 20);
    draw_out(r, capture_from(*document, each.shell), 0, 0, trigger_keys);

    const auto log = each.fake.overlay_log();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log[0].warning) << c.press_at;
    EXPECT_TRUE(
        log[0].text.starts_with("注意：絵が画面からはみ出します\nもう一度 B でそのまま描き出し"))
        << log[0].text;
    EXPECT_FALSE(log[0].outline.empty());
    EXPECT_EQ(!each.fake.events().empty(), c.replays) << c.press_at << " " << c.escape_at;
    if (c.replays) {
      EXPECT_GE(each.fake.events().front().time_ms, kStart + c.press_at + 100)
          << "not before the key is up again";
    } else {
      EXPECT_FALSE(each.fake.overlay_shown());
      EXPECT_EQ(each.fake.lower_count(), 0);
    }
    if (!c.press_at && !c.escape_at) {
      EXPECT_GE(each.fake.clock_ms(), kStart + kSecondPressWaitMs);
    }
    EXPECT_EQ(each.fake.title(), kWindowTitle) << "the warning goes with the question";
  }
}

TEST_F(Overlay, TurnedOffThereIsNoPanelNoPreviewAndNoQuestion) {
  settings.replay_overlay = false;
  state->remembered_pointer = Point{1850, 100};
  stroke(0, 0, 200, 0);
  run();
  EXPECT_TRUE(fake.overlay_log().empty());
  EXPECT_EQ(first_event_ms(), kStart + 10);
}

TEST(OverlayCorner, ThePanelGoesToTheCornerFarthestFromThePath) {
  // Each case: lines, each from its first point to its second, on a 1920 x 1080 screen, and the
  // corner chosen.
  const struct {
    std::vector<ScreenLine> lines;
    ScreenCorner corner;
  } cases[] = {
      {{{{100, 100}, {300, 200}}}, ScreenCorner::BottomRight},
      {{{{1500, 900}, {1800, 1000}}}, ScreenCorner::TopLeft},
      {{{{900, 100}, {1000, 100}}}, ScreenCorner::BottomRight},  // a tie: the bottom right first
      {{{{900, 1000}, {1000, 1000}}}, ScreenCorner::TopRight},
      {{{{0, 540}, {1919, 540}}}, ScreenCorner::TopRight},
      // Points 50 px from three panels, and a line through the top-right one whose ends are
      // farther from it than that.
      {{{{470, 100}, {470, 100}},
        {{470, 1000}, {470, 1000}},
        {{1450, 1000}, {1450, 1000}},
        {{1300, 20}, {1919, 320}}},
       ScreenCorner::BottomRight},
  };
  for (const auto& c : cases) {
    auto snapshot = std::make_unique<ReplaySnapshot>();
    snapshot->visible = {1, 1, 1, 1};
    PointList& list = snapshot->layers[0];
    for (const ScreenLine& line : c.lines) {
      list.records[list.count++] = {1, double(line.from.x), double(line.from.y)};
      list.records[list.count++] = {0, double(line.to.x), double(line.to.y)};
    }
    EXPECT_EQ(farthest_corner(plan_of(*snapshot), kMonitor), c.corner)
        << c.lines.size() << " lines from " << c.lines[0].from.x << "," << c.lines[0].from.y;
  }
}

TEST(OverlayOutline, AVeryLargeDrawingIsPreviewedAsItsBoundingBox) {
  auto snapshot = std::make_unique<ReplaySnapshot>();
  snapshot->visible = {1, 0, 1, 0};
  for (int layer : {0, 1, 2}) {
    PointList& list = snapshot->layers[layer];
    for (int i = 0; i < 7000; ++i) {
      list.records[list.count++] = {1, double(10 + i % 500), double(20 + layer * 100 + i / 500)};
    }
  }
  const auto small = replay_outline(plan_of(*snapshot));
  EXPECT_EQ(small.size(), 2u * 6999) << "the hidden layer is left out";
  snapshot->visible = {1, 1, 1, 0};
  const auto box = replay_outline(plan_of(*snapshot));
  const std::vector<ScreenLine> expected = {{{10, 20}, {509, 20}},
                                            {{509, 20}, {509, 233}},
                                            {{509, 233}, {10, 233}},
                                            {{10, 233}, {10, 20}}};
  EXPECT_EQ(box, expected);
}

// A stroke out past the right edge and back. Where the pen lifts outside the screen the outline
// shows what the replay's steps draw: up to the edge and again from where the path returns,
// whether the moves go pixel by pixel or by a midpoint that lies off the screen. Without the
// lifting it runs on (the pointer would draw along the edge).
TEST(OverlayOutline, ADrawnMoveOffTheScreenEndsAtItsEdgeWhereThePenLifts) {
  auto snapshot = std::make_unique<ReplaySnapshot>();
  snapshot->visible = {1, 1, 1, 1};
  PointList& list = snapshot->layers[0];
  for (const PointRecord p : {PointRecord{1, 1900, 10}, PointRecord{1, 1940, 10},
                              PointRecord{1, 1900, 20}, PointRecord{0, 1900, 20}}) {
    list.records[list.count++] = p;
  }
  const std::vector<ScreenLine> cut = {{{1900, 10}, {1919, 10}}, {{1919, 15}, {1900, 20}}};
  PlanOptions subdivided;
  subdivided.subdivide = true;
  EXPECT_EQ(replay_outline(plan_of(*snapshot, subdivided)), cut);
  EXPECT_EQ(replay_outline(plan_of(*snapshot)), cut);
  const std::vector<ScreenLine> whole = {{{1900, 10}, {1940, 10}}, {{1940, 10}, {1900, 20}}};
  PlanOptions no_lift;
  no_lift.lift_off_screen = false;
  EXPECT_EQ(replay_outline(plan_of(*snapshot, no_lift)), whole);
}

// A second monitor left of the first: its positions are on the screen, and the panel stands in
// a corner of the monitor the drawing is on.
TEST(OverlayCorner, AScreenLeftOfTheOriginCountsAsScreen) {
  auto snapshot = std::make_unique<ReplaySnapshot>();
  snapshot->visible = {1, 1, 1, 1};
  PointList& list = snapshot->layers[0];
  list.records[list.count++] = {1, -1800, 100};
  list.records[list.count++] = {0, -1700, 100};
  const Rect left{-1920, 0, 0, 1080};
  const Rect two[] = {left, kMonitor};
  EXPECT_FALSE(summarize_plan(plan_of(*snapshot, two)).leaves_screen);
  EXPECT_TRUE(summarize_plan(plan_of(*snapshot)).leaves_screen);
  EXPECT_EQ(replay_monitor(plan_of(*snapshot, two)), left);
  EXPECT_EQ(farthest_corner(plan_of(*snapshot, two), left), ScreenCorner::BottomRight);
  list.records[0] = {1, 1800, 100};
  list.records[1] = {0, 1700, 100};
  EXPECT_EQ(replay_monitor(plan_of(*snapshot, two)), kMonitor);
  EXPECT_EQ(farthest_corner(plan_of(*snapshot, two), kMonitor), ScreenCorner::BottomLeft);
}

// Monitors of unequal size side by side: the box of both has a part below the smaller one that
// is on no monitor. The panel goes to the monitor where the replay draws most, in its corner
// farthest from the drawing; the off-screen warning stands beside the drawing on that monitor.
TEST(OverlayCorner, ThePanelStandsOnTheMonitorWhereTheReplayDraws) {
  const Rect small{1920, 0, 3200, 720};
  const Rect two[] = {kMonitor, small};
  auto snapshot = std::make_unique<ReplaySnapshot>();
  snapshot->visible = {1, 1, 1, 1};
  PointList& list = snapshot->layers[0];
  // A short line on the large monitor, a long one on the small one, near its top left.
  for (const PointRecord p : {PointRecord{1, 100, 100}, PointRecord{0, 150, 100},
                              PointRecord{1, 2000, 100}, PointRecord{0, 2400, 150}}) {
    list.records[list.count++] = p;
  }
  const ReplayPlan plan = plan_of(*snapshot, two);
  EXPECT_EQ(replay_monitor(plan), small);
  EXPECT_EQ(farthest_corner(plan, small), ScreenCorner::BottomRight);
  // Beside the drawing: right of the small monitor's line, where the panel has room.
  const OverlayView beside = warning_place(plan, small);
  EXPECT_EQ(beside.corner, ScreenCorner::TopLeft);
  EXPECT_EQ(beside.panel_area.left, 2401);
  EXPECT_EQ(beside.panel_area.width(), kOverlayPanelSize.width);
  EXPECT_TRUE(small.contains({beside.panel_area.left, beside.panel_area.top}));
  EXPECT_TRUE(small.contains({beside.panel_area.right - 1, beside.panel_area.bottom - 1}));
}

TEST(OverlayText, TheRunningPanelSaysHowFarHowLongHowFastAndWhere) {
  ReplayProgress progress;
  progress.total_steps = 200;
  progress.done_steps = 50;
  progress.layer = 1;
  EXPECT_EQ(running_overlay_text(progress, 33),
            "描き出し中　25%　残り 0:05\nはやさ 33ms　レイヤー2\n"
            "Escキー：キャンセル　↑：速く　↓：遅く");
  progress.overlay.resume_key = " Ctrl+N";
  progress.overlay.start_over_key = "Pause";
  EXPECT_EQ(paused_overlay_text(progress, 200, 1, 58),
            "中断中　25%　残り 0:30\nレイヤー2 の中断[58]から続けられます\n"
            "再開は Ctrl+N　最初からは Pause");
  // The frame holds still to come count in the time left, as in the title.
  progress.hold_ms_left = 2500;
  EXPECT_EQ(seconds_left(progress, 33), 8);
  EXPECT_TRUE(running_overlay_text(progress, 33).starts_with("描き出し中　25%　残り 0:08"));
}

TEST(OverlayText, AnEnglishWindowsPanelSaysTheSameInEnglish) {
  ReplayProgress progress;
  progress.total_steps = 200;
  progress.done_steps = 50;
  progress.layer = 1;
  progress.overlay.language = Language::English;
  progress.overlay.resume_key = " Ctrl+N";
  progress.overlay.start_over_key = "Pause";
  progress.overlay.pause_reason = "Paused: the mouse was moved";
  EXPECT_EQ(running_overlay_text(progress, 33),
            "Drawing out  25%  0:05 left\nSpeed 33ms  layer 2\n"
            "Esc: cancel  Up: faster  Down: slower");
  EXPECT_EQ(paused_overlay_text(progress, 200, 1, 58),
            "Paused  25%  0:30 left\nPaused: the mouse was moved\nCan go on from layer 2 at [58]\n"
            "Resume: Ctrl+N  start over: Pause");
  EXPECT_EQ(preview_overlay_text(1500, Language::English),
            "Draw-out ahead: starts in 1.5 s\nShowing where the lines will go\n"
            "Esc: stop before any click");
}

}  // namespace
}  // namespace sorami
