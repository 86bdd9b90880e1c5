// The target read back on the fake's screen, whose target drops strokes, samples the pointer
// once a frame, draws late or draws nothing: what the replay measures, what it draws again and
// what it says at the end.
#include "drawout/read_back.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "drawout/draw_out.h"
#include "platform/fake/fake_platform.h"
#include "services_fixture.h"

namespace sorami {
namespace {

using Kind = InjectedEvent::Kind;

constexpr std::uint64_t kStart = 1'000'000;

// Twenty strokes: zigzags of four points and straight lines, 60 px apart.
void twenty_strokes(Document& document) {
  PointList& list = document.layer_store[0];
  for (int s = 0; s < 20; ++s) {
    const double x = 100 + (s % 5) * 150;
    const double y = 100 + (s / 5) * 120;
    list.records[list.count++] = {kPenUp, x, y};
    list.records[list.count++] = {kPenDown, x, y};
    list.records[list.count++] = {kPenDown, x + 40, y + (s % 2 ? 40 : 0)};
    list.records[list.count++] = {kPenDown, x + 80, y};
    list.records[list.count++] = {kPenDown, x + 120, y + 40};
    list.records[list.count++] = {kPenUp, x + 120, y + 40};
  }
  document.origin_marker = {0, 0};
}

struct Outcome {
  double fidelity;
  int presses;
  std::string title;
  ReplayStop stopped_by;
  int resume_index;
  std::string last_panel;  // what the panel shows at the end; empty when hidden
  std::string log;         // log.txt after the replay
};

// A folder of the test's own for log.txt, gone after it.
class LogFolder {
 public:
  LogFolder()
      : path_(std::filesystem::path(::testing::TempDir()) /
              ("sorami_read_back_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~LogFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  LogFolder(const LogFolder&) = delete;
  LogFolder& operator=(const LogFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string log() const {
    std::ifstream in(path_ / "log.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

// Zigzags of 22 px steps at right angles, as the frame-sampling target's end-to-end test draws.
void zigzags(Document& document) {
  PointList& list = document.layer_store[0];
  for (int s = 0; s < 8; ++s) {
    const double y = 100 + 50 * s;
    list.records[list.count++] = {kPenUp, 100, y};
    for (int i = 0; i < 14; ++i)
      list.records[list.count++] = {kPenDown, 100.0 + 22 * i, y + (i % 2 ? 22 : 0)};
    list.records[list.count++] = {kPenUp, 100 + 22 * 13, y + 22};
  }
  document.origin_marker = {0, 0};
}

// The zigzags' path pixels within 3 px of a vertex without ink within a pixel, on the fake's
// screen.
int corners_cut(FakePlatform& fake) {
  std::vector<std::uint32_t> pixels(9);
  int cut = 0;
  for (int s = 0; s < 8; ++s) {
    for (int i = 1; i < 13; ++i) {
      const Point v{100 + 22 * i, 100 + 50 * s + (i % 2 ? 22 : 0)};
      const int below = i % 2 ? 1 : -1;  // the vertex lies below its neighbours, or above
      for (int k = -3; k <= 3; ++k) {
        const Point p{v.x + k, v.y - below * std::abs(k)};
        fake.capture_screen({p.x - 1, p.y - 1, p.x + 2, p.y + 2}, pixels);
        cut += std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t c) { return c != 0; });
      }
    }
  }
  return cut;
}

// A replay of a drawing on the fake at 5 ms a step into a target of known faults, with its
// log.txt in a folder of its own.
struct TargetRun {
  ServicesFixture f;
  std::unique_ptr<Document> document = std::make_unique<Document>();
  std::unique_ptr<DrawOutState> state = std::make_unique<DrawOutState>();
  LogFolder folder;

  TargetRun(FakePlatform::Target target, void (*drawing)(Document&), std::int32_t hold_ms = 17,
            bool verify = true) {
    f.fake.set_clock_ms(kStart);
    f.fake.simulate_target(target);
    f.settings.replay_preview_ms = 0;
    f.settings.wait_ms = 5;
    f.settings.frame_hold_ms = hold_ms;
    f.settings.verify_replay = verify;
    drawing(*document);
    DrawOut replay{f.services, *state};
    replay.log_folder = folder.path();
    draw_out(replay, capture_from(*document, f.shell), 0, 0);
  }
};

Outcome replay_into(FakePlatform::Target target, bool verify = true, std::int32_t hold_ms = 17,
                    void (*drawing)(Document&) = twenty_strokes, int* cut = nullptr) {
  TargetRun run(target, drawing, hold_ms, verify);
  FakePlatform& fake = run.f.fake;
  int presses = 0;
  for (const auto& e : fake.events()) presses += e.kind == Kind::Press;
  if (cut) *cut = corners_cut(fake);
  const auto log = fake.overlay_log();
  return {run.state->read_back.fidelity(),
          presses,
          fake.title(),
          run.state->stopped_by,
          run.state->resume_index,
          log.empty() || !log.back().shown ? "" : log.back().text,
          run.folder.log()};
}

TEST(ReadBack, DroppedStrokesAreDrawnAgainAndTheFidelityIsSaid) {
  // Each case: the target, and what the replay ends with: whether it drew some strokes again,
  // and the least fidelity it reaches.
  // Without frame holds a target that samples once a frame cuts the zigzags' corners: those
  // strokes are drawn again with the holds.
  const struct {
    const char* what;
    FakePlatform::Target target;
    bool redraws;
    double at_least;
    std::int32_t hold_ms = 17;
  } cases[] = {
      {"a target that draws everything", {}, false, 0.995},
      {"every 7th stroke dropped", {.drop_every_nth_stroke = 7}, true, 0.995},
      // Presses 3 to 18, then 21 and 24 of the first pass again are dropped, and press 27 is the
      // last pass's first: drawn twice there, no stroke stays lost.
      {"every 3rd stroke dropped", {.drop_every_nth_stroke = 3}, true, 0.995},
      {"once a frame", {.per_frame = true}, false, 0.995},
      {"once a frame, without holds", {.per_frame = true}, true, 0.995, 0},
      {"late by 100 ms", {.late_ms = 100}, false, 0.995},
  };
  for (const auto& c : cases) {
    const Outcome o = replay_into(c.target, true, c.hold_ms);
    EXPECT_GE(o.fidelity, c.at_least) << c.what << ": " << o.title;
    EXPECT_EQ(o.presses > 20, c.redraws) << c.what << ": " << o.presses << " presses";
    EXPECT_NE(o.title.find("描き出し完了　"), std::string::npos) << c.what << ": " << o.title;
    EXPECT_EQ(o.title.find("本描き直し）") != std::string::npos, c.redraws)
        << c.what << ": " << o.title;
    EXPECT_EQ("Sorami " + o.last_panel, o.title) << c.what << ": the panel says it too";
    EXPECT_TRUE(o.log.ends_with(o.last_panel + "\n")) << c.what << ": log.txt says it too";
  }
  // log.txt names each stroke drawn again as it was found: the 7th and the 14th, then the 7th
  // again, whose first redraw was the 21st press.
  const Outcome dropped = replay_into({.drop_every_nth_stroke = 7});
  EXPECT_EQ(dropped.log,
            "redrawn in pass 1: layer 1, points 37-40: 0.0% of 121 px, 6 px cut at corners\n"
            "redrawn in pass 1: layer 1, points 79-82: 0.0% of 161 px, 18 px cut at corners\n"
            "redrawn in pass 2: layer 1, points 37-40: 0.0% of 121 px, 6 px cut at corners\n"
            "描き出し完了　100.0%（2本描き直し）\n");
}

// Sampled once a frame at 5 ms a step without holds, the zigzags' right angles are cut by less
// than the path's reach of 2 px: the read-back finds them at the vertices and draws those strokes
// again, with holds, so that no vertex is left without ink.
TEST(ReadBack, CornersCutByLessThanThePathsReachAreDrawnAgain) {
  int cut_without = -1;
  replay_into({.per_frame = true}, false, 0, zigzags, &cut_without);
  EXPECT_GT(cut_without, 0) << "the fixture cuts corners";
  int cut = -1;
  const Outcome o = replay_into({.per_frame = true}, true, 0, zigzags, &cut);
  EXPECT_EQ(cut, 0) << o.title;
  EXPECT_GT(o.presses, 8) << o.title;
  EXPECT_NE(o.title.find("本描き直し）"), std::string::npos) << o.title;
}

// A target that draws nothing (a selection tool, white ink) pauses the replay once the first
// strokes have settled, with the reason on the paused panel, to resume from the first stroke;
// with the read-back off nothing is read at all.
TEST(ReadBack, ATargetThatDrawsNothingPausesWithinTheFirstStrokes) {
  const Outcome nothing = replay_into({.draws_nothing = true});
  EXPECT_EQ(nothing.stopped_by, ReplayStop::TargetDrawsNothing);
  EXPECT_LE(nothing.presses, kEarlyLookStrokes + 3) << "paused within the first strokes";
  EXPECT_EQ(nothing.resume_index, 1) << "from the first stroke again";
  EXPECT_NE(nothing.last_panel.find(pause_reason_text(ReplayStop::TargetDrawsNothing).japanese()),
            std::string::npos)
      << nothing.last_panel;
  const Outcome off = replay_into({.drop_every_nth_stroke = 7}, false);
  EXPECT_EQ(off.presses, 20);
  EXPECT_EQ(off.title, "Sorami");
}

// Where the screen cannot be read back (no target simulated: the fake's capture says so) the
// replay draws each stroke once and says so at the end of the first replay only.
TEST(ReadBack, AnUnreadableScreenIsSaidOnceAndNothingIsDrawnAgain) {
  ServicesFixture f;
  f.fake.set_clock_ms(kStart);
  f.settings.replay_preview_ms = 0;
  f.settings.wait_ms = 5;
  auto document = std::make_unique<Document>();
  twenty_strokes(*document);
  auto state = std::make_unique<DrawOutState>();
  DrawOut replay{f.services, *state};
  draw_out(replay, capture_from(*document, f.shell), 0, 0);
  int presses = 0;
  for (const auto& e : f.fake.events()) presses += e.kind == Kind::Press;
  EXPECT_EQ(presses, 20);
  EXPECT_EQ(f.fake.title(),
            std::string(kWindowTitle) + " " + std::string(kUnreadableScreenNote.japanese()));
  ASSERT_TRUE(f.fake.overlay_shown());
  EXPECT_EQ(f.fake.overlay_log().back().text, kUnreadableScreenNote.japanese());
  // The finished panel stands for its time, then goes.
  const std::uint64_t end = f.fake.clock_ms();
  follow_finished_panel(f.fake, state->progress.overlay, end + kFinishedPanelMs - 1);
  EXPECT_TRUE(f.fake.overlay_shown());
  follow_finished_panel(f.fake, state->progress.overlay, end + kFinishedPanelMs);
  EXPECT_FALSE(f.fake.overlay_shown());
  f.fake.set_clock_ms(f.fake.clock_ms() + kDrawOutGuardMs + 1);
  draw_out(replay, capture_from(*document, f.shell), 0, 0);
  EXPECT_EQ(f.fake.title(), "Sorami") << "said once";
}

// Short strokes into a target that shows them a quarter of a second late: the early look waits
// until the first strokes have settled, so a slow target is not taken for one that draws nothing.
// Twenty strokes of 10 px, 30 px apart.
void short_strokes(Document& document) {
  PointList& list = document.layer_store[0];
  for (int s = 0; s < 20; ++s) {
    const double x = 100 + s * 30;
    list.records[list.count++] = {kPenDown, x, 100};
    list.records[list.count++] = {kPenDown, x + 10, 100};
    list.records[list.count++] = {kPenUp, x + 10, 100};
  }
}

TEST(ReadBack, TheEarlyLookWaitsForTheTargetsLag) {
  TargetRun run({.late_ms = 250}, short_strokes);
  EXPECT_EQ(run.state->stopped_by, ReplayStop::None) << run.f.fake.title();
  EXPECT_GE(run.state->read_back.fidelity(), 0.995) << run.f.fake.title();
}

// A capture slower than a frame hold (30 ms): the early look waits for it between two strokes,
// after a release's wait, and the pace starts afresh after it, so no step is late and every
// step waits what the plan says.
TEST(ReadBack, TheEarlyLookFallsBetweenStrokesOffThePace) {
  TargetRun run({.capture_ms = 30}, twenty_strokes);
  ServicesFixture& f = run.f;
  ASSERT_EQ(run.state->stopped_by, ReplayStop::None);
  const ReplayPlan plan{&run.state->snapshot, 0, 0, f.fake.screen_layout(),
                        plan_options(f.settings)};
  const auto events = f.fake.events();
  std::size_t e = 0;
  std::vector<std::uint64_t> gaps;  // past the plan's wait, and after which kind of step
  std::vector<ButtonChange> after;
  std::uint64_t due = 0;
  ButtonChange previous = ButtonChange::None;
  walk_plan(plan, [&](const ReplayStep& s) {
    const std::uint64_t time = events[e].time_ms;
    e += (s.moves ? 1 : 0) + (s.button != ButtonChange::None ? 1 : 0);
    if (due != 0 && !s.layer_start && time != due) {
      gaps.push_back(time - due);
      after.push_back(previous);
    }
    due = time + static_cast<std::uint64_t>(
                     step_wait_ms(s.hold, f.settings.wait_ms, f.settings.frame_hold_ms));
    previous = s.button;
    return e < events.size();
  });
  ASSERT_EQ(gaps.size(), 1u) << "one look, and no step late after it";
  EXPECT_EQ(gaps[0], 30u);
  EXPECT_EQ(after[0], ButtonChange::Release);
}

TEST(ReadBack, TheFidelityIsCutToATenth) {
  EXPECT_EQ(fidelity_text(0.99999, 0, false, Language::Japanese), "描き出し完了　99.9%");
  EXPECT_EQ(fidelity_text(0.998, 2, false, Language::Japanese),
            "描き出し完了　99.8%（2本描き直し）");
  EXPECT_EQ(fidelity_text(0.998, 2, false, Language::English),
            "Draw-out done  99.8% (2 strokes drawn again)");
}

}  // namespace
}  // namespace sorami
