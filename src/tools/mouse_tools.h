// The canvas's mouse handling: what a left-button press, a pointer move and a release do in each
// tool mode, the live feedback drawn straight onto the window surface while a gesture is under
// way, and the tool-mode changes of the menu and the keys. Every tool acts on the active layer.
#pragma once

#include "services/services.h"
#include "tools/gesture_state.h"
#include "tools/tool_context.h"

namespace sorami {

// The three mouse messages, with the client position (x, y) they carry. Shift counts as held
// when it was down at the message, Ctrl when it is down now. With the active layer hidden only
// button_held, gesture_cancelled and last_window_pointer change.
void tool_button_down(ToolContext& tools, int x, int y);
void tool_pointer_move(ToolContext& tools, int x, int y);
void tool_button_up(ToolContext& tools, int x, int y);

// Whether the canvas holds the eraser now: an eraser stroke is under way, or a press at this
// message would begin one (the line mode with Shift down and no stroke under way).
bool eraser_in_hand(ToolContext& tools);

// A menu item: beeps, sets the mode and repaints. A gesture under way keeps its flags.
void set_tool_mode(GestureState& gesture, Services& services, ToolMode mode);
// A key: beeps, switches to the mode, or back to Line when it is already that mode, and
// repaints.
void toggle_tool_mode(GestureState& gesture, Services& services, ToolMode mode);

}  // namespace sorami
