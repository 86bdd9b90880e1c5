#include "history/undo_journal.h"

#include <algorithm>

namespace sorami {
namespace {

constexpr PointRecord kZeroPoint{0, 0.0, 0.0};

// Calls changed(j) for each index j at which the layer differs from its baseline, in order.
template <typename Changed>
void for_each_change(const PointList& layer, const PointList& baseline, Changed&& changed) {
  const int count = layer.count;
  const int baseline_count = baseline.count;
  const int m = std::min(std::max(count, baseline_count), kPointCapacity);
  for (int j = 0; j < m; ++j) {
    // Greater than, not greater or equal: the index equal to a count compares the record the
    // store still holds just past the end of its list.
    const PointRecord& current = j > count ? kZeroPoint : layer.records[j];
    const PointRecord& old = j > baseline_count ? kZeroPoint : baseline.records[j];
    // An index the step cut off the end of the list is always recorded: if the baseline's
    // point there is the zero point itself, the comparison would miss it, and the undo would
    // leave the layer's stale point in the restored list.
    const bool cut_off = count < j && j < baseline_count;
    if (cut_off || current.pen != old.pen || current.x != old.x || current.y != old.y) {
      changed(j);
    }
  }
}

// The oldest step drops out: the others move down to the start of the store.
void drop_oldest_step(UndoJournal& journal) {
  const std::int32_t d = journal.step_start[1];
  std::copy(journal.store.begin() + d, journal.store.begin() + journal.write_position,
            journal.store.begin());
  for (int k = 0; k < kMaxUndoDepth; ++k) {
    journal.step_start[k] = journal.step_start[k + 1] - d;
  }
  journal.write_position -= d;
  journal.step_start[kMaxUndoDepth] = journal.write_position;
  for (auto& counts : journal.count_history) {
    for (int k = 0; k < kMaxUndoDepth; ++k) counts[k] = counts[k + 1];
  }
}

}  // namespace

// The largest step, four headers and four full layers of changes, begun anywhere up to the
// reset threshold, ends within the store.
static_assert(kJournalResetThreshold + kLayerCount * (1 + kPointCapacity) <= kJournalCapacity);

// The step is written straight after the newest one, in one pass over the layers; a step that
// ends beyond the reset threshold then moves down to the start of the emptied journal.
bool take_checkpoint(Document& document, UndoJournal& journal) {
  const std::int32_t begin = journal.write_position;
  std::int32_t end = begin;
  bool emptied = false;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    const std::int32_t header = end++;
    const PointList& baseline = document.baseline_store[layer];
    for_each_change(document.layer_store[layer], baseline, [&](int j) {
      journal.store[end++] = {j, baseline.records[j]};
    });
    // An offset folded into the points during the step still belongs to the old points: the
    // undone step shows them where they were seen.
    const Vec2 offset = document.layer_offset[layer];
    const Vec2 baked = document.baked_since_baseline[layer];
    journal.store[header] = {end - header - 1, {0, offset.x + baked.x, offset.y + baked.y}};
  }
  if (end > kJournalResetThreshold) {
    emptied = true;
    std::copy(journal.store.begin() + begin, journal.store.begin() + end, journal.store.begin());
    end -= begin;
    journal.depth = 0;
  }
  journal.write_position = end;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    journal.count_history[layer][journal.depth] = document.baseline_store[layer].count;
  }
  if (journal.depth < kMaxUndoDepth) {
    ++journal.depth;
    journal.step_start[journal.depth] = journal.write_position;
  } else {
    drop_oldest_step(journal);
  }
  commit_and_refresh(document);
  return emptied;
}

bool undo_step(Document& document, UndoJournal& journal) {
  if (journal.depth < 1) {
    // The baselines keep the layers' counts, as after every other checkpoint and undo, so
    // the next undo reverts only its own step.
    commit_and_refresh(document);
    journal.depth = 0;
    journal.step_start[0] = 0;
    return false;
  }
  --journal.depth;
  std::int32_t a = journal.step_start[journal.depth];
  for (int layer = 0; layer < kLayerCount; ++layer) {
    const JournalEntry& header = journal.store[a];
    ++a;
    // The offsets of the header are those after the undone step: a step that only moved a
    // layer looks unchanged when undone, and the next undo moves it back.
    document.layer_offset[layer] = {header.point.x, header.point.y};
    PointList& store = document.layer_store[layer];
    for (std::int32_t i = 0; i < header.number; ++i) {
      const JournalEntry& change = journal.store[a];
      ++a;
      store.records[change.number] = change.point;
    }
    store.count = journal.count_history[layer][journal.depth];
  }
  journal.write_position = journal.step_start[journal.depth];
  load_work_buffer(document, document.active_layer);
  commit_and_refresh(document);
  return true;
}

StatusText undo_status_text(const UndoJournal& journal, Language language) {
  constexpr ShownText kFormat{"UNDOメモリ %d / %d / %d", "Undo memory %d / %d / %d"};
  StatusText text;
  text.append_format(kFormat.in(language).data(), journal.write_position, kJournalResetThreshold,
                     kJournalCapacity);
  return text;
}

}  // namespace sorami
