// The autosave: the four layers written to the settings folder while the drawing has changes
// that were not saved, so that a crash or a kill loses at most the last interval's work, and
// offered back at the next start. Written as every save is (a temporary file renamed over the
// old one), never in the middle of a stroke, and removed once nothing unsaved is left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "document/document.h"
#include "document/saved_drawing.h"
#include "history/undo_journal.h"
#include "platform/platform.h"

namespace sorami {

inline constexpr std::string_view kAutosaveFile = "autosave.srm";
// The most work a crash loses: changes are written at most this long after they were made,
// once a message comes.
inline constexpr std::uint64_t kAutosaveIntervalMs = 30'000;

// At the end of a message: takes the prints, sets `changed`, and writes or removes the
// autosave as it is due. True when `changed` turned, so that the status line is drawn again.
bool follow_changes(Platform& platform, SavedDrawing& saved, const Document& document,
                    bool stroke_in_progress, const std::filesystem::path& folder = {});

// At shut-down: the changes that were not saved are written now, unless the user let them go;
// with none, the autosave is removed.
void end_autosave(Platform& platform, SavedDrawing& saved, const Document& document,
                  bool changes_discarded, const std::filesystem::path& folder = {});

// Whether an autosave is left from a run that ended without saving.
bool autosave_left(const std::filesystem::path& folder = {});
// Loads it as a drawing file is loaded, without a name: its changes count as not saved (and
// as autosaved). False when it is no drawing; the document is then as it was.
bool load_autosave(Document& document, UndoJournal& journal, SavedDrawing& saved,
                   const std::filesystem::path& folder = {});
void remove_autosave(SavedDrawing& saved, const std::filesystem::path& folder = {});

}  // namespace sorami
