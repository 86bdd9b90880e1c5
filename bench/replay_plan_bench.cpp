// What each of the plan's aids to sampling and smoothing targets costs in replay time, on the
// repository's sample drawing (samples/sample.srm): the dwell before each press and release,
// the approach steps at sharp vertices and the final motion, each against the plan without
// it, at 16 and 5 ms per step with 17-ms frame holds.
// Usage: build/release/bench/replay_plan_bench [drawing.srm]
#include <cstdio>
#include <fstream>
#include <memory>

#include "drawout/draw_out.h"
#include "drawout/replay_plan.h"
#include "history/undo_journal.h"
#include "storage/drawing_files.h"

namespace sorami {
namespace {

std::int64_t replay_ms(const ReplaySnapshot& snapshot, PlanOptions options, std::int32_t wait_ms,
                       std::int32_t hold_ms) {
  const ReplayPlan plan{&snapshot, 0, 0, ScreenLayout::of(std::array{Rect{0, 0, 1920, 1080}}),
                        options};
  std::int64_t ms = 0;
  walk_plan(plan, [&](const ReplayStep& s) {
    ms += step_wait_ms(s.hold, wait_ms, hold_ms);
    return true;
  });
  return ms;
}

int run(const char* path) {
  auto document = std::make_unique<Document>();
  auto journal = std::make_unique<UndoJournal>();
  std::ifstream in(path, std::ios::binary);
  if (!in || !load_drawing_file(*document, *journal, in)) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 1;
  }
  auto snapshot = std::make_unique<ReplaySnapshot>();
  ShellState shell;
  capture_from(*document, shell)(*snapshot);
  snapshot->remembered_pointer = {200, 200};
  std::printf("%s: %d points\n", path, total_points(*document));
  for (const std::int32_t wait : {16, 5}) {
    const PlanOptions all;
    const std::int64_t full = replay_ms(*snapshot, all, wait, 17);
    std::printf("  %2d ms a step: the whole plan %.2f s\n", wait, static_cast<double>(full) / 1000);
    const struct {
      const char* what;
      bool PlanOptions::*option;
    } aids[] = {{"dwell before press and release", &PlanOptions::dwell},
                {"approach steps at sharp vertices", &PlanOptions::approach},
                {"final motion", &PlanOptions::final_motion}};
    for (const auto& aid : aids) {
      PlanOptions without = all;
      without.*aid.option = false;
      const std::int64_t less = replay_ms(*snapshot, without, wait, 17);
      std::printf("    %-34s +%6.2f s (+%4.1f %%)\n", aid.what,
                  static_cast<double>(full - less) / 1000,
                  100.0 * static_cast<double>(full - less) / static_cast<double>(less));
    }
  }
  return 0;
}

}  // namespace
}  // namespace sorami

int main(int argc, char** argv) {
  return sorami::run(argc > 1 ? argv[1] : "samples/sample.srm");
}
