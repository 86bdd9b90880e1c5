// The command layer of the window thread: the menu commands (from the menu bar and its
// accelerators) and the key functions of every key-down message. The draw-out keys are not
// here: the hotkey monitor polls them, so that they work while another program has the focus.
// After either handler the window procedure takes the pending checkpoint, so one message gives
// at most one undo step.
#pragma once

#include "shell/command_context.h"

namespace sorami {

// Runs the menu command and returns true, or returns false for an identifier that is not one
// of the menu's. The about box (104) and quit (105) need the window: the window procedure
// handles them itself, and here they count as not handled.
bool handle_command(CommandContext& context, int id);

// Tests the key functions in their table order against the key state as of the message and
// runs every one whose binding is held, several in one message if so; then, for the Home key,
// whatever Shift and Ctrl do, offers to reset the settings files. Called for every key-down
// message, auto-repeats included.
void handle_key_down(CommandContext& context, int virtual_key);

}  // namespace sorami
