// The undo journal: no copies of drawings, only the old values of the points that each
// checkpoint found changed against the layers' baselines, newest step last.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "document/document.h"
#include "document/fixed_text.h"
#include "document/point_list.h"
#include "platform/shown_text.h"

namespace sorami {

inline constexpr int kJournalCapacity = 240000;
// A step that would end beyond this empties the journal first; the largest step (four
// headers and four full layers of changes) then still fits.
inline constexpr int kJournalResetThreshold = 192000;
inline constexpr int kMaxUndoDepth = 49;

// In a layer header: number is the count of change entries that follow, point holds the
// layer's offset. In a change entry: number is the point's index, point its old value.
struct JournalEntry {
  std::int32_t number = 0;
  PointRecord point;
};

struct UndoJournal {
  std::array<JournalEntry, kJournalCapacity> store;
  std::int32_t write_position = 0;  // the end of the newest step
  std::int32_t depth = 0;           // steps that can be undone, 0..49
  // step_start[k] is the first entry of step k (0 the oldest); step_start[depth] is the end.
  std::array<std::int32_t, kMaxUndoDepth + 1> step_start{};
  // count_history[L][k]: the points layer L had before step k.
  std::array<std::array<std::int32_t, kMaxUndoDepth + 1>, kLayerCount> count_history{};

  // Forgets every step, as after loading a drawing.
  void clear() {
    write_position = 0;
    depth = 0;
    step_start[0] = 0;
  }
};

// Records one step: for every layer a header with its offset (together with any offset that
// was folded into its points during the step) and the old value of every point that differs
// from its baseline, then refreshes the baselines. The work buffer has just been
// committed. A step that would end beyond the reset threshold empties the journal first;
// the 50th step makes the oldest one drop out. True when the journal was emptied to make room
// (the user hears it).
bool take_checkpoint(Document& document, UndoJournal& journal);

// Writes the newest step's old points, counts and offsets back and returns true, or returns
// false when there is nothing to undo. There is no redo.
bool undo_step(Document& document, UndoJournal& journal);

// "UNDOメモリ %d / %d / %d" with the write position, the reset threshold and the capacity.
StatusText undo_status_text(const UndoJournal& journal, Language language);

}  // namespace sorami
