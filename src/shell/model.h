// The one model of the running program: every store and setting, allocated once at start-up
// and filled with zeros first (the undo journal reads records just past a list's count).
#pragma once

#include <memory>

#include "commands/command_state.h"
#include "commands/file_commands.h"
#include "document/document.h"
#include "document/recorder.h"
#include "document/saved_drawing.h"
#include "drawout/draw_out.h"
#include "geometry/geometry_lists.h"
#include "history/undo_journal.h"
#include "services/shell_state.h"
#include "storage/key_bindings.h"
#include "storage/settings_record.h"
#include "tools/gesture_state.h"

namespace sorami {

struct Model {
  Settings settings;
  ShellState shell;
  Document document;
  RecorderState recorder;
  GestureState gesture;
  DrawOutState draw_out;
  UndoJournal journal;
  GeometryLists geometry;
  FileDialogRecord file_dialog;
  SavedDrawing saved_drawing;
  KeyBindingTable key_bindings;
  KeyNames key_names;  // the system's names for the layout's keys, from start-up on
  KeyBindingSource key_source;
  CommandState commands;
};

// Value-initialised: the stores are zero before the start values are set. Throws
// std::bad_alloc when the memory is not there.
std::unique_ptr<Model> make_model();

}  // namespace sorami
