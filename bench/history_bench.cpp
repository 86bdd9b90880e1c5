// The undo journal's costs after a changing message: a checkpoint of four full layers with
// every point changed (target <= 0.5 ms), a checkpoint that makes the oldest step drop out of a
// journal near 192000 entries (target <= 1 ms), and the undo of a full four-layer step (target
// <= 0.5 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "history/undo_journal.h"
#include "services_fixture.h"

namespace sorami {
namespace {

struct Editing : ServicesFixture {
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  std::unique_ptr<UndoJournal> journal = std::make_unique<UndoJournal>();

  // Four full layers, the baselines equal to them; layer 0 is active.
  Editing() {
    for (PointList& list : doc->layer_store) {
      for (int i = 0; i < kPointCapacity; ++i) list.records[i] = {1, i * 0.5, i * 0.25};
      list.count = kPointCapacity;
    }
    load_work_buffer(*doc, 0);
    commit_and_refresh(*doc);
  }

  // Moves the first n points of every layer given, as an edit of that many points would, and
  // commits the work buffer as the checkpoint tail does.
  void change(int layers, int n) {
    for (int i = 0; i < n; ++i) doc->work_buffer.records[i].x += 1.0;
    for (int layer = 1; layer < layers; ++layer) {
      for (int i = 0; i < n; ++i) doc->layer_store[layer].records[i].x += 1.0;
    }
    commit_work_buffer(*doc, 0);
  }
};

void BM_CheckpointFourFullLayersAllChanged(benchmark::State& state) {
  Editing editing;
  for (auto _ : state) {
    state.PauseTiming();
    editing.change(kLayerCount, kPointCapacity);
    state.ResumeTiming();
    take_checkpoint(*editing.doc, *editing.journal);
  }
  state.SetLabel("target <= 0.5 ms");
}
BENCHMARK(BM_CheckpointFourFullLayersAllChanged)->Unit(benchmark::kMillisecond);

// 49 steps of 3840 entries each: the step taken brings the journal to exactly 192000 entries,
// and the drop then moves the 188160 entries of the other 48 steps down.
void BM_CheckpointDroppingTheOldestStep(benchmark::State& state) {
  constexpr int kStepEntries = kJournalResetThreshold / (kMaxUndoDepth + 1);
  constexpr int kChanged = kStepEntries - kLayerCount;
  Editing editing;
  for (int step = 0; step < kMaxUndoDepth; ++step) {
    editing.change(1, kChanged);
    take_checkpoint(*editing.doc, *editing.journal);
  }
  const std::int32_t settled = editing.journal->write_position;
  for (auto _ : state) {
    state.PauseTiming();
    editing.change(1, kChanged);
    state.ResumeTiming();
    take_checkpoint(*editing.doc, *editing.journal);
  }
  if (editing.journal->depth != kMaxUndoDepth || editing.journal->write_position != settled) {
    state.SkipWithError("the journal did not stay at 49 steps of the same size");
  }
  state.counters["entries_moved"] = settled;
  state.SetLabel("target <= 1 ms");
}
BENCHMARK(BM_CheckpointDroppingTheOldestStep)->Unit(benchmark::kMillisecond);

void BM_UndoFourFullLayersAllChanged(benchmark::State& state) {
  Editing editing;
  for (auto _ : state) {
    state.PauseTiming();
    editing.change(kLayerCount, kPointCapacity);
    take_checkpoint(*editing.doc, *editing.journal);
    state.ResumeTiming();
    undo_step(*editing.doc, *editing.journal);
  }
  if (editing.journal->depth != 0 || !editing.fake.message_boxes().empty()) {
    state.SkipWithError("an undo did not revert its step");
  }
  state.SetLabel("target <= 0.5 ms");
}
BENCHMARK(BM_UndoFourFullLayersAllChanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorami

BENCHMARK_MAIN();
