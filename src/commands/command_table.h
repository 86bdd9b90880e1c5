// The one table of the window thread's commands: for each, the menu item (identifier and text)
// and the key function that run it, if any, and what it does. The menu bar is built from it, so
// every menu text is written here once. The draw-out keys are not here: the hotkey monitor
// polls them, so that they work while another program has the focus. After a command the
// window procedure takes the pending checkpoint, so one message gives at most one undo step.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/shown_text.h"

#include "commands/command_context.h"
#include "storage/key_functions.h"

namespace sorami {

struct Command {
  int menu_id = 0;                      // 0: no menu item runs it
  ShownText text = {};                  // the menu item's text
  std::optional<KeyFunction> key = {};  // the key function that runs it, if any
  // A menu item's key function that does what the item does, run by its own row (the mouse
  // modes' keys switch back when pressed again); the menu shows it as the item's shortcut.
  std::optional<KeyFunction> same_key = {};
  void (*run)(CommandContext&) = nullptr;  // null: the window procedure's own (about, quit)
  // The step keys and the clear key move recorded_extent themselves; every other command that
  // changes the work buffer is followed as an edit.
  bool moves_extent = false;
};

// Key functions in their binding-table order first, then the menu's own commands.
std::span<const Command> command_table();
// The text of the menu item with the identifier, or empty when there is none.
ShownText menu_text(int id);

// The key function whose binding the menu item with the identifier shows as its shortcut: its
// own, or the one that does the same; none for an item without one.
std::optional<KeyFunction> menu_key(int id);

// Runs the menu command and returns true, or returns false for an identifier that is not one
// of the menu's. The about box, the key list and quit need the window: the window procedure
// handles them itself, and here they count as not handled.
bool handle_command(CommandContext& context, int id);

// Tests the key functions in their table order against the key state as of the message and
// runs every one whose binding is held, several in one message if so; then, for the Home key,
// whatever Shift and Ctrl do, offers to reset the settings files. Called for every key-down
// message, auto-repeats included.
void handle_key_down(CommandContext& context, int virtual_key);

}  // namespace sorami
