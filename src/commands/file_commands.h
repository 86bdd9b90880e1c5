// The three commands of the file menu that use the drawing files: save, load and append-load.
// The format is chosen by the extension of the name picked in the file dialog; the dialog's
// filter only gives a saved name without an extension its own.
#pragma once

#include <string>
#include <string_view>

#include "commands/command_texts.h"
#include "document/document.h"
#include "document/saved_drawing.h"
#include "drawout/draw_out.h"
#include "history/undo_journal.h"
#include "platform/dialogs.h"
#include "services/services.h"
#include "storage/dialog_folders.h"

namespace sorami {

// The file dialog's set-up, shared by the three commands. The name chosen last is never
// cleared, so every dialog opens with it; it has no length limit.
struct FileDialogRecord {
  std::string file_name;  // UTF-8
  // The folder last chosen in for each kind of file (drawings, traced images, imported SVG,
  // each export), where a dialog without a name starts; the shell keeps them in system.ini.
  DialogFolders folders;
  // The trace dialog's values as last chosen, which it opens with.
  TraceValues trace_values;
};

// The folder of the file chosen becomes its kind's.
void note_chosen_folder(FileDialogRecord& record, FileKind kind, std::string_view chosen);

// The same record serves the open dialog (which wants an existing file) and the save dialog
// (which asks before overwriting); the platform applies each rule to its own dialog.
FileDialogRequest file_dialog_request(const FileDialogRecord& record, Language language);

// The name ends in the extension, in any case: ".DAT" and ".Dat" are ".dat".
bool has_extension(std::string_view name, std::string_view extension);
// The name a save writes: the chosen one when it ends in an extension, else with the chosen
// filter's (".srm" for the everything filter, the dialog's default).
std::string name_to_save(std::string_view chosen, int filter);

// What the commands work on.
struct FileCommands {
  Services& services;
  Document& document;
  DrawOutState& draw_out;
  UndoJournal& journal;
  FileDialogRecord& dialog;
  SavedDrawing& saved;
};

// "ファイル保存": commits the work buffer, then writes a ".dat" (the active layer, its offset
// folded in) or a ".srm" (all layers, every offset folded in), from copies: the layers keep
// their points and offsets. A cancelled dialog beeps; empty layers give "データが無いよ"; a
// file that cannot be written gives "death" with the file and the reason. Any other extension
// writes nothing, beeps and says so. True when the file was written: the drawing counts as
// saved under its name.
bool save_drawing(FileCommands& files);
// What an edit about to replace the drawing, or only its active layer, may do with changes
// that were not saved.
enum class Replaced { Drawing, ActiveLayer };
enum class Unsaved {
  NoneLost,   // nothing unsaved would be lost
  Saved,      // the user saved them
  Discarded,  // the user let them go
  Kept,       // the user cancelled, or the save failed: the edit must not run
};
// Asks, when what is replaced has changes that were not saved, whether to save them first: the
// system's box with save, discard and cancel. Save runs the save command.
Unsaved ask_before_replacing(FileCommands& files, Replaced replaced);
inline bool may_replace(FileCommands& files, Replaced replaced) {
  return ask_before_replacing(files, replaced) != Unsaved::Kept;
}

// "ファイル読み込み": asks first when the drawing has unsaved changes; a ".dat" replaces the
// active layer, a ".srm" all four, and the drawing counts as saved under the name loaded.
// Whatever happened after the question, the resume position is cleared, the origin counts as
// placed and the window is repainted.
void load_drawing(FileCommands& files);
// The same load for a name given without the dialog (a drawing named on the command line); it
// becomes the remembered file name. Why nothing was loaded (missing, not a regular file,
// unreadable, not a drawing), or empty when it was.
std::string load_drawing_named(FileCommands& files, const std::string& name);
// "追加読み込み": the points of a ".dat" go behind the active layer's; any other name is refused
// with a message. The closing steps are those of the load.
void append_drawing(FileCommands& files);

}  // namespace sorami
