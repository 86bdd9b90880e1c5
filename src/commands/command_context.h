// Everything the menu commands and the key functions work on, handed to them by the window
// procedure: the parts of the model they touch and the shell's services.
#pragma once

#include <filesystem>

#include "commands/command_state.h"
#include "commands/file_commands.h"
#include "document/document.h"
#include "document/recorder.h"
#include "document/saved_drawing.h"
#include "drawout/draw_out.h"
#include "geometry/geometry_lists.h"
#include "history/undo_journal.h"
#include "services/services.h"
#include "storage/key_bindings.h"
#include "tools/gesture_state.h"

namespace sorami {

struct CommandContext {
  Services& services;
  Document& document;
  RecorderState& recorder;
  GestureState& gesture;
  DrawOutState& draw_out;
  UndoJournal& journal;
  GeometryLists& geometry;
  FileDialogRecord& file_dialog;
  SavedDrawing& saved_drawing;
  const KeyBindingTable& key_bindings;
  CommandState& commands;
  // Where system.ini, key.ini and log.txt are written; empty is the working directory.
  std::filesystem::path settings_folder = {};
  // The sample drawing the installation brings; empty when there is none.
  std::filesystem::path sample_drawing = {};
};

}  // namespace sorami
