// The replay's plan against what the engine injects: over random drawings, resumes, speeds and
// monitor layouts, the preview's outline, the step count, the time left and the first press are
// what the engine then does, step for step; and the plan's cut at the screen's edge.
#include "drawout/replay_plan.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "drawout/draw_out.h"
#include "drawout/frame_holds.h"
#include "drawout/replay_preview.h"
#include "platform/fake/fake_platform.h"
#include "services_fixture.h"

namespace sorami {
namespace {

using Kind = InjectedEvent::Kind;

constexpr std::uint64_t kStart = 1'000'000;

double distance_to_line(Point p, const ScreenLine& line) {
  const double vx = static_cast<double>(line.to.x) - line.from.x;
  const double vy = static_cast<double>(line.to.y) - line.from.y;
  const double length2 = vx * vx + vy * vy;
  double t = length2 > 0 ? ((p.x - line.from.x) * vx + (p.y - line.from.y) * vy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (line.from.x + t * vx), p.y - (line.from.y + t * vy));
}

// A random drawing: strokes of a few points each on every layer, some of them running off the
// monitors, some layers hidden, with random offsets.
void random_drawing(std::mt19937& random, Document& document) {
  std::uniform_int_distribution<int> strokes(0, 6);
  std::uniform_int_distribution<int> length(1, 8);
  std::uniform_real_distribution<double> x(-300, 2300);
  std::uniform_real_distribution<double> y(-200, 1300);
  std::uniform_real_distribution<double> step(-120, 120);
  std::bernoulli_distribution hidden(0.2);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    PointList& list = document.layer_store[layer];
    list.count = 0;
    const int n = strokes(random);
    for (int s = 0; s < n; ++s) {
      double px = x(random);
      double py = y(random);
      list.records[list.count++] = {0, px, py};
      const int points = length(random);
      for (int k = 0; k < points; ++k) {
        list.records[list.count++] = {1, px, py};
        px += step(random);
        py += step(random);
      }
      list.records[list.count++] = {0, px, py};
    }
    document.layer_visible[layer] = hidden(random) ? 0 : 1;
    document.layer_offset[layer] = {step(random) / 4, step(random) / 4};
  }
  document.origin_marker = {0, 0};
}

TEST(ReplayPlan, ThePreviewTheCountsAndTheEstimateAreWhatTheEngineInjects) {
  // One monitor, two side by side, and two of unequal size (the box of both is not all screen).
  const std::vector<std::vector<Rect>> layouts = {
      {{0, 0, 1920, 1080}},
      {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}},
      {{0, 0, 1920, 1080}, {1920, 0, 2944, 768}},
  };
  const std::int32_t waits[] = {5, 10, 16, 33};
  std::mt19937 random(23);
  for (int round = 0; round < 60; ++round) {
    ServicesFixture f;
    f.fake.set_clock_ms(kStart);
    const auto& monitors = layouts[static_cast<std::size_t>(round) % layouts.size()];
    f.fake.set_monitors(monitors);
    f.settings.wait_ms = waits[random() % std::size(waits)];
    f.settings.subdivide = random() % 5 == 0;
    f.settings.frame_hold_ms = random() % 3 == 0 ? 0 : 17;
    f.settings.replay_preview_ms = 1;  // the outline is always shown
    auto document = std::make_unique<Document>();
    random_drawing(random, *document);
    auto state = std::make_unique<DrawOutState>();
    state->remembered_pointer =
        Point{static_cast<int>(random() % 400), static_cast<int>(random() % 300)};
    // Every other round resumes at a random point of a random layer.
    int start_layer = 0;
    int start_index = 0;
    if (round % 2 == 1) {
      start_layer = static_cast<int>(random() % kLayerCount);
      start_index = static_cast<int>(random() % (document->layer_store[start_layer].count + 1));
    }
    // A drawing that leaves the screen is confirmed with the trigger's second press.
    DrawOut replay{f.services, *state, [] { return true; }};
    draw_out(replay, capture_from(*document, f.shell), start_index, start_layer);
    const std::string what = "round " + std::to_string(round);
    ASSERT_EQ(state->stopped_by, ReplayStop::None) << what << ": the edge is no user's move";

    // The plan of the same snapshot, as the engine walked it.
    const ReplayPlan plan{&state->snapshot, start_index, start_layer, f.fake.screen_layout(),
                          plan_options(f.settings)};
    std::vector<ReplayStep> steps;
    walk_plan(plan, [&](const ReplayStep& s) {
      steps.push_back(s);
      return true;
    });
    const auto events = f.fake.events();
    std::size_t e = 0;
    std::uint64_t previous_time = 0;
    std::int32_t previous_wait = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const ReplayStep& s = steps[k];
      const Point landed = plan.screen.clamp(s.to);
      ASSERT_LT(e, events.size()) << what << " step " << k;
      const std::uint64_t time = events[e].time_ms;
      if (s.moves) {
        ASSERT_EQ(events[e], (InjectedEvent{time, Kind::Move, landed.x, landed.y}))
            << what << " step " << k;
        ++e;
      }
      if (s.button != ButtonChange::None) {
        const Kind kind = s.button == ButtonChange::Press ? Kind::Press : Kind::Release;
        ASSERT_LT(e, events.size());
        ASSERT_EQ(events[e], (InjectedEvent{time, kind, landed.x, landed.y}))
            << what << " step " << k;
        ++e;
      }
      // Each step waits what its hold says at the configured wait, within a layer.
      if (k > 0 && !s.layer_start) {
        EXPECT_EQ(time - previous_time, static_cast<std::uint64_t>(previous_wait))
            << what << " step " << k;
      }
      previous_time = time;
      previous_wait = step_wait_ms(s.hold, f.settings.wait_ms, f.settings.frame_hold_ms);
    }
    EXPECT_EQ(e, events.size()) << what << ": nothing injected beyond the plan";

    // The counts and the time left said at the start, and the first press.
    const PlanSummary summary = summarize_plan(plan);
    const auto injected = static_cast<std::int64_t>(steps.size());
    if (start_index == 0 && start_layer == 0) {
      EXPECT_EQ(state->progress.total_steps, injected) << what;
      if (!summary.leaves_screen) {
        // The window's estimate walks the document's layers alone, with the same steps.
        const PlanSummary window = document_plan_summary(*document, plan.options);
        EXPECT_EQ(window.steps, injected) << what << ": the window's estimate";
        EXPECT_EQ(window.hold_steps, summary.hold_steps) << what << ": the window's estimate";
      }
    } else {
      // A resume counts over the whole drawing: what lay before the cut is done at its start.
      const ReplayPlan whole{&state->snapshot, 0, 0, plan.screen, plan.options};
      EXPECT_EQ(state->progress.total_steps, std::max(summarize_plan(whole).steps, injected))
          << what;
    }
    EXPECT_EQ(state->progress.done_steps, state->progress.total_steps) << what;
    EXPECT_EQ(state->progress.hold_ms_left, 0) << what << ": every hold counted was waited";
    std::int64_t waited = 0;
    for (const ReplayStep& s : steps) {
      waited += step_wait_ms(s.hold, f.settings.wait_ms, f.settings.frame_hold_ms);
    }
    EXPECT_EQ(
        static_cast<std::int64_t>(steps.size()) * f.settings.wait_ms +
            frame_hold_extra_ms(summary.hold_steps, f.settings.wait_ms, f.settings.frame_hold_ms),
        waited)
        << what << ": the estimate is the waits";
    for (const InjectedEvent& event : events) {
      if (event.kind != Kind::Press) continue;
      ASSERT_TRUE(summary.first_press) << what;
      EXPECT_EQ(plan.screen.clamp(*summary.first_press), (Point{event.x, event.y})) << what;
      break;
    }

    // The outline: every line the engine drew lies on a line of the preview, and every line of
    // the preview ends where the engine's pointer was with the button held.
    const auto log = f.fake.overlay_log();
    ASSERT_FALSE(log.empty()) << what;
    const std::vector<ScreenLine>& outline = log.front().outline;
    if (outline.size() > kOutlineLineLimit) continue;
    std::vector<Point> drawn_ends;
    bool down = false;
    Point at;
    for (const InjectedEvent& event : events) {
      const Point p{event.x, event.y};
      if (event.kind == Kind::Move && down) {
        bool on_outline = false;
        for (const ScreenLine& line : outline) {
          // Joined steps are rounded positions along one line: each within a pixel and a half.
          on_outline =
              on_outline || (distance_to_line(at, line) <= 1.5 && distance_to_line(p, line) <= 1.5);
        }
        EXPECT_TRUE(on_outline) << what << ": a line the preview left out, to " << p.x << ","
                                << p.y;
        drawn_ends.push_back(at);
        drawn_ends.push_back(p);
      }
      if (event.kind != Kind::Move) down = event.kind == Kind::Press;
      at = p;
    }
    for (const ScreenLine& line : outline) {
      for (const Point p : {line.from, line.to}) {
        EXPECT_NE(std::find(drawn_ends.begin(), drawn_ends.end(), p), drawn_ends.end())
            << what << ": the preview shows a line the engine never drew, at " << p.x << "," << p.y;
      }
    }
  }
}

std::vector<ReplayStep> steps_of(const ReplaySnapshot& snapshot, std::span<const Rect> monitors,
                                 PlanOptions options) {
  std::vector<ReplayStep> steps;
  walk_plan({&snapshot, 0, 0, ScreenLayout::of(monitors), options}, [&](const ReplayStep& s) {
    steps.push_back(s);
    return true;
  });
  return steps;
}

// Where the button goes down and up on the way of one stroke, on two monitors of unequal size:
// a move that crosses into the part of the box that no monitor shows lifts the pen at the last
// pixel on the screen; one that crosses from one monitor to the other stays down.
TEST(ReplayPlan, APenDownMoveIsDrawnUpToTheEdgeOfTheMonitors) {
  const Rect monitors[] = {{0, 0, 200, 100}, {200, 0, 300, 50}};
  const struct {
    const char* what;
    PointRecord from, to;
    std::vector<Point> presses, releases;
  } cases[] = {
      {"across both monitors", {1, 150, 25}, {1, 250, 25}, {{150, 25}}, {{250, 25}}},
      {"into the gap below the small one", {1, 150, 75}, {1, 250, 75}, {{150, 75}}, {{199, 75}}},
      {"from off the screen onto it", {1, -50, 50}, {1, 50, 50}, {{0, 50}}, {{50, 50}}},
      {"wholly off the screen", {1, -50, 50}, {1, -10, 90}, {}, {}},
      {"out and back in through the gap",
       {1, 150, 80},
       {1, 250, 20},
       {{150, 80}, {202, 49}},
       {{199, 51}, {250, 20}}},
  };
  for (const auto& c : cases) {
    auto snapshot = std::make_unique<ReplaySnapshot>();
    snapshot->visible = {1, 1, 1, 1};
    PointList& list = snapshot->layers[0];
    for (const PointRecord p : {c.from, c.to, PointRecord{0, c.to.x, c.to.y}}) {
      list.records[list.count++] = p;
    }
    PlanOptions options;
    options.approach = false;
    options.final_motion = false;
    std::vector<Point> presses;
    std::vector<Point> releases;
    for (const ReplayStep& s : steps_of(*snapshot, monitors, options)) {
      if (s.button == ButtonChange::Press) presses.push_back(s.to);
      if (s.button == ButtonChange::Release) releases.push_back(s.to);
    }
    EXPECT_EQ(presses, c.presses) << c.what;
    EXPECT_EQ(releases, c.releases) << c.what;
  }
}

// A sharp vertex is reached and left through short steps on its two lines; a gentle bend and
// a subdivided move are not.
TEST(ReplayPlan, SharpVerticesAreApproachedInShortSteps) {
  auto snapshot = std::make_unique<ReplaySnapshot>();
  snapshot->visible = {1, 1, 1, 1};
  PointList& list = snapshot->layers[0];
  for (const PointRecord p :
       {PointRecord{1, 0, 0}, PointRecord{1, 100, 0}, PointRecord{1, 100, 100},
        PointRecord{1, 105, 200}, PointRecord{0, 105, 200}}) {
    list.records[list.count++] = p;
  }
  const Rect screen[] = {{0, 0, 1920, 1080}};
  PlanOptions options;
  options.final_motion = false;
  std::vector<Point> moves;
  for (const ReplayStep& s : steps_of(*snapshot, screen, options)) {
    if (s.moves) moves.push_back(s.to);
  }
  const std::vector<Point> expected = {
      {0, 0},     {50, 0},   {97, 0},   {99, 0},    {100, 0},  // into the corner
      {100, 1},   {100, 3},  {100, 50}, {100, 100},            // out of it; the bend is gentle
      {103, 150}, {105, 200}};
  EXPECT_EQ(moves, expected);
  options.subdivide = true;
  std::int64_t steps = 0;
  for (const ReplayStep& s : steps_of(*snapshot, screen, options)) steps += s.moves;
  EXPECT_EQ(steps, 1 + 100 + 100 + 100) << "a step per pixel, none added";
}

}  // namespace
}  // namespace sorami
