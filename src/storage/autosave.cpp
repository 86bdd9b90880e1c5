/*
 * Decides when the drawing goes to the autosave file by comparing the layers' prints with two
 * remembered sets: those of the last save and those of the last autosave. follow_changes does this
 * while the program runs and end_autosave once at the end; both write through write_autosave and
 * delete through remove_autosave. The state between calls is in SavedDrawing.
 */
#include "storage/autosave.h"

#include <array>
#include <fstream>
#include <memory>
#include <system_error>

#include "storage/drawing_files.h"
#include "storage/file_save.h"
#include "storage/regular_file.h"

namespace sorami {
namespace {

std::filesystem::path autosave_path(const std::filesystem::path& folder) {
  return folder / std::filesystem::path(kAutosaveFile);
}

void write_autosave(Platform& platform, SavedDrawing& saved, const Document& document,
                    const LayerPrints& now, const std::filesystem::path& folder) {
  const auto layers = std::make_unique<std::array<PointList, kLayerCount>>();
  layers_as_saved(document, *layers);
  const SaveOutcome outcome =
      save_file(platform.files(), autosave_path(folder),
                [&](std::ostream& out) { write_drawing_file(out, *layers); });
  saved.autosaved_ms = platform.clock_ms();
  // A failed write is tried again after the interval, not at every message.
  if (!outcome.saved()) return;
  // Set only after a finished write, so after a failure these still describe the earlier file.
  saved.autosaved = now;
  saved.autosave_kept = true;
}

}  // namespace

bool follow_changes(Platform& platform, SavedDrawing& saved, const Document& document,
                    bool stroke_in_progress, const std::filesystem::path& folder) {
  const LayerPrints now = layer_prints(document);
  const bool was_changed = saved.changed;
  saved.changed = now != saved.saved;
  // Back at the saved state, the file goes at once, without waiting for the interval or the end of
  // a stroke.
  if (!saved.changed) {
    // A zero autosaved_ms lets the first change be written at once. After a write at 100,000 ms, a
    // change at 110,000 waits until 130,000, while one at 200,000 is written at the next call
    // outside a stroke.
    if (saved.autosave_kept) remove_autosave(saved, folder);
  } else if (!stroke_in_progress && (!saved.autosave_kept || now != saved.autosaved) &&
             (saved.autosaved_ms == 0 ||
              platform.clock_ms() - saved.autosaved_ms >= kAutosaveIntervalMs)) {
    write_autosave(platform, saved, document, now, folder);
  }
  return saved.changed != was_changed;
}

void end_autosave(Platform& platform, SavedDrawing& saved, const Document& document,
                  bool changes_discarded, const std::filesystem::path& folder) {
  // This is the last chance to write, so neither the interval nor a stroke is considered; only a
  // file that already holds these prints spares the write.
  const LayerPrints now = layer_prints(document);
  if (changes_discarded || now == saved.saved) {
    remove_autosave(saved, folder);
  } else if (!saved.autosave_kept || now != saved.autosaved) {
    write_autosave(platform, saved, document, now, folder);
  }
}

bool autosave_left(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(autosave_path(folder), error);
}

bool load_autosave(Document& document, UndoJournal& journal, SavedDrawing& saved,
                   const std::filesystem::path& folder) {
  std::ifstream in;
  if (!open_regular_file(autosave_path(folder), in).empty()) return false;
  if (!load_drawing_file(document, journal, in)) return false;
  saved.name.clear();
  saved.saved = {};
  // With the loaded prints taken as autosaved, follow_changes does not write the same drawing
  // straight back.
  saved.autosaved = layer_prints(document);
  saved.autosave_kept = true;
  saved.changed = saved.autosaved != saved.saved;
  return true;
}

// A file already gone is no error. autosaved_ms is kept, so a change made soon after the removal
// still waits out the interval.
void remove_autosave(SavedDrawing& saved, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::remove(autosave_path(folder), error);
  saved.autosaved = {};
  saved.autosave_kept = false;
}

}  // namespace sorami
