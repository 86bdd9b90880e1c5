/*
 * Writes the gesture's tool mode; the toggle only picks which mode and leaves the rest to the
 * setter.
 */
#include "shell/tool_mode_change.h"

namespace sorami {

void set_tool_mode(GestureState& gesture, Services& services, ToolMode mode) {
  services.beep();
  gesture.tool_mode = mode;
  services.request_repaint();
}

void toggle_tool_mode(GestureState& gesture, Services& services, ToolMode mode) {
  set_tool_mode(gesture, services, gesture.tool_mode == mode ? ToolMode::Line : mode);
}

}  // namespace sorami
