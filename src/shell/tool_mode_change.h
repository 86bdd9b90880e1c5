// The tool-mode changes of the menu and the keys. Each beeps and repaints (the status line names
// the mode); a gesture under way keeps its flags.
#pragma once

#include "shell/services/services.h"
#include "tools/gesture_state.h"

namespace sorami {

// A menu item: sets the mode.
void set_tool_mode(GestureState& gesture, Services& services, ToolMode mode);
// A key: switches to the mode, or back to Line when it is already that mode.
void toggle_tool_mode(GestureState& gesture, Services& services, ToolMode mode);

}  // namespace sorami
