/*
 * Runs save, load and append for drawing files. The extension of the chosen name picks the format:
 * ".dat" carries one layer, ".srm" all of them. A save commits the work buffer, bakes copies and
 * writes those; a load or append opens the file first and then hands the stream to the storage
 * code together with the undo journal. The commands share the dialog record and the saved record,
 * whose layer prints are what ask_before_replacing later compares with the drawing.
 */
#include "commands/file_commands.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "storage/drawing_files.h"
#include "storage/file_save.h"
#include "storage/regular_file.h"
#include "storage/utf8_path.h"

namespace sorami {
namespace {

void show_box(Services& services, const ShownText& text, const ShownText& caption) {
  services.platform.message_box({MessageBoxOwner::None, services.text(text), services.text(caption),
                                 MessageBoxButtons::Ok, MessageBoxIcon::None});
}

// Shows the failure itself, so a caller that gets false only has to return.
bool save_or_die(Services& services, const std::filesystem::path& path, const FileWriter& write) {
  const SaveOutcome outcome = save_file(services.platform.files(), path, write);
  if (!outcome.saved()) {
    show_save_failure(services.platform, path, outcome, services.settings.language);
  }
  return outcome.saved();
}

// Takes the prints from the document as it stands at the call, so it must come after the commit of
// a save and after the loader of a load.
void note_saved_as(FileCommands& files, const std::string& name, SavedLayers layers) {
  note_saved(files.saved, files.document, layer_prints(files.document), layers);
  files.saved.name = name;
}

// Changes ASCII letters only; the bytes of a multi-byte UTF-8 character pass through as they are.
char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The name's last part has a dot of its own (".srm", ".txt"); a dot in a folder's name does
// not count.
bool names_an_extension(std::string_view name) {
  const auto last = name.find_last_of("/\\");
  const std::string_view file = last == std::string_view::npos ? name : name.substr(last + 1);
  const auto dot = file.rfind('.');
  // A dot at the very start does not count: ".plan" has no extension, while "plan.v2" has one and
  // so has "plan." with nothing behind its dot.
  return dot != std::string_view::npos && dot > 0;
}

// The closing steps of a load and an append, whatever happened before.
void finish_loading(FileCommands& files) {
  // Also reached after a cancelled dialog or a failed load, so the resume position is cleared even
  // when the drawing did not change.
  files.draw_out.resume_layer = 0;
  files.draw_out.resume_index = 0;
  files.document.origin_placed = true;
  files.services.request_repaint();
}

}  // namespace

void note_chosen_folder(FileDialogRecord& record, FileKind kind, std::string_view chosen) {
  // A bare name without a folder gives an empty parent path, which then replaces the folder
  // remembered for that kind.
  const std::u8string folder = path_from_utf8(chosen).parent_path().u8string();
  record.folders[static_cast<std::size_t>(kind)].assign(
      reinterpret_cast<const char*>(folder.data()), folder.size());
}

FileDialogRequest file_dialog_request(const FileDialogRecord& record, Language language) {
  return {kFileDialogTitle.in(language), kFileFilters.in(language), kDefaultExtension,
          record.file_name, record.folders[static_cast<std::size_t>(FileKind::Drawing)]};
}

bool has_extension(std::string_view name, std::string_view extension) {
  // Without this check the subtraction below would wrap around for a name shorter than the
  // extension.
  if (name.size() < extension.size()) return false;
  const std::string_view end = name.substr(name.size() - extension.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (folded(end[i]) != folded(extension[i])) return false;
  }
  return true;
}

std::string name_to_save(std::string_view chosen, int filter) {
  std::string name(chosen);
  // With the single-layer filter "plan" becomes "plan.dat", with any other filter "plan.srm".
  // "plan.txt" is kept as typed, and save_drawing then refuses it.
  if (has_extension(name, ".srm") || has_extension(name, ".dat") || names_an_extension(name)) {
    return name;
  }
  name += filter == kSingleLayerFilter ? ".dat" : ".srm";
  return name;
}

std::string open_drawing(const std::string& name, std::ifstream& in) {
  return open_regular_file(path_from_utf8(name), in);
}

bool save_drawing(FileCommands& files) {
  Platform& platform = files.services.platform;
  Document& document = files.document;
  const UiBusyScope busy(files.services.state);
  const auto picked = platform.save_file_dialog(
      file_dialog_request(files.dialog, files.services.settings.language));
  if (!picked) {
    files.services.beep();
    return false;
  }
  const std::string name = name_to_save(picked->path, picked->filter);
  // Remembered before anything is written, so the next dialog offers this name even when the save
  // is refused or fails.
  files.dialog.file_name = name;
  note_chosen_folder(files.dialog, FileKind::Drawing, name);
  const int active = document.active_layer;
  // Must come before the count, the baking and the prints, which are all to include the active
  // layer's latest edits.
  commit_work_buffer(document, active);
  if (total_points(document) == 0) {
    show_box(files.services, kNoDataMessage, kNoDataCaption);
    return false;
  }
  const std::filesystem::path path = path_from_utf8(name);
  // The files hold the points with their offsets folded in. The drawing itself stays as it is,
  // so that the undo journal still describes it.
  if (has_extension(name, ".dat")) {
    const auto baked = std::make_unique<PointList>();
    baked_copy(document, active, *baked);
    if (!save_or_die(files.services, path, [&](std::ostream& out) {
          write_single_layer_file(out, document.origin_marker, *baked);
        })) {
      return false;
    }
    // Reached only after a successful write. The file holds one layer, so only the active one is
    // passed on as saved.
    note_saved_as(files, name, SavedLayers::Active);
    return true;
  }
  if (has_extension(name, ".srm")) {
    const auto baked = std::make_unique<std::array<PointList, kLayerCount>>();
    // Visibility is not looked at: hidden layers are baked and written like the shown ones.
    for (int layer = 0; layer < kLayerCount; ++layer) baked_copy(document, layer, (*baked)[layer]);
    if (!save_or_die(files.services, path,
                     [&](std::ostream& out) { write_drawing_file(out, *baked); })) {
      return false;
    }
    note_saved_as(files, name, SavedLayers::All);
    return true;
  }
  files.services.beep();
  show_box(files.services, kSaveOnlyOurFormatsMessage, kCautionCaption);
  return false;
}

namespace {

std::string unsaved_changes_question(const Services& services, const SavedDrawing& saved) {
  const std::string name = file_part(saved);
  if (name.empty()) return std::string(services.text(kUnsavedChangesUntitled));
  return filled(services.text(kUnsavedChangesNamed), name);
}

}  // namespace

Unsaved ask_before_replacing(FileCommands& files, Replaced replaced) {
  const LayerPrints now = layer_prints(files.document);
  const int active = files.document.active_layer;
  // Replacing the whole drawing compares the prints of all layers, replacing the active layer only
  // its own: with layer 0 active, an unsaved change in layer 2 raises no question.
  const bool lost = replaced == Replaced::Drawing ? now != files.saved.saved
                                                  : now[active] != files.saved.saved[active];
  if (!lost) return Unsaved::NoneLost;
  const UiBusyScope busy(files.services.state);
  const std::string text = unsaved_changes_question(files.services, files.saved);
  switch (files.services.platform.message_box({MessageBoxOwner::MainWindow, text,
                                               files.services.text(kCautionCaption),
                                               MessageBoxButtons::SaveDiscardCancel})) {
    case MessageBoxAnswer::Save:
      // A cancelled save dialog, an empty drawing or a failed write all make save_drawing return
      // false. That becomes Kept, so may_replace stops the edit that was about to run.
      return save_drawing(files) ? Unsaved::Saved : Unsaved::Kept;
    case MessageBoxAnswer::Discard:
      return Unsaved::Discarded;
    // Every answer other than save or discard counts as a cancel, the choice that loses nothing.
    default:
      return Unsaved::Kept;
  }
}

namespace {

// Returns the reason for a failure in the user's language, or an empty string on success. The name
// is remembered in either case, but the saved record changes only at the end, once the loader has
// run.
std::string load_named(FileCommands& files, const std::string& name) {
  files.dialog.file_name = name;
  const bool single = has_extension(name, ".dat");
  // Decided from the name alone, before the file is opened.
  if (!single && !has_extension(name, ".srm")) {
    return std::string(files.services.text(kNotADrawingReason));
  }
  std::ifstream in;
  std::string failure = open_drawing(name, in);
  if (!failure.empty()) return reason_in(failure, files.services.settings.language);
  if (single) {
    load_single_layer_file(files.document, files.journal, in);
  } else if (!load_drawing_file(files.document, files.journal, in)) {
    return std::string(files.services.text(kNotADrawingReason));
  }
  note_saved_as(files, name, single ? SavedLayers::Active : SavedLayers::All);
  return {};
}

}  // namespace

void load_drawing(FileCommands& files) {
  const UiBusyScope busy(files.services.state);
  // The one way out that skips finish_loading: after a cancelled question the resume position and
  // the origin stay as they were.
  if (!may_replace(files, Replaced::Drawing)) return;
  const auto chosen = files.services.platform.open_file_dialog(
      file_dialog_request(files.dialog, files.services.settings.language));
  if (chosen) {
    note_chosen_folder(files.dialog, FileKind::Drawing, *chosen);
    load_named(files, *chosen);
  }
  finish_loading(files);
}

// Neither asks about unsaved changes nor notes the folder; a caller that needs the question must
// call may_replace first.
std::string load_drawing_named(FileCommands& files, const std::string& name) {
  std::string failure = load_named(files, name);
  finish_loading(files);
  return failure;
}

void append_drawing(FileCommands& files) {
  Platform& platform = files.services.platform;
  const UiBusyScope busy(files.services.state);
  const auto chosen = platform.open_file_dialog(
      file_dialog_request(files.dialog, files.services.settings.language));
  if (chosen) {
    files.dialog.file_name = *chosen;
    note_chosen_folder(files.dialog, FileKind::Drawing, *chosen);
    if (!has_extension(*chosen, ".dat")) {
      files.services.beep();
      show_box(files.services, kAppendOnlyDatMessage, kCautionCaption);
    } else if (std::ifstream in; open_drawing(*chosen, in).empty()) {
      // The saved record is left alone here, since the file it names does not hold the appended
      // points.
      append_single_layer_file(files.document, files.journal, in);
    }
  }
  finish_loading(files);
}

}  // namespace sorami
