// The tool mode and the state of the gesture under way, shared by the window thread's mouse
// handling and the hotkey monitor (which repairs a release outside the window and ends a
// Ctrl polyline when Ctrl is released).
#pragma once

#include <cstdint>
#include <string_view>

#include "document/point_list.h"
#include "platform/ground.h"
#include "tools/fill_jitter.h"

namespace sorami {

enum class ToolMode : int {
  Line = 0,
  Fill = 1,
  Box = 2,
  Circle = 3,
  VerticalHorizontal = 4,
  MovePicture = 5,
  Underdrawing = 6,
};

// The status line's name of each mode.
constexpr ShownText tool_mode_text(ToolMode mode) {
  switch (mode) {
    case ToolMode::Line:
      return {"マウス通常線画モード", "Mouse: lines"};
    case ToolMode::Fill:
      return {"マウス塗り潰しモード（Shiftでランダム塗り）", "Mouse: fill (Shift fills at random)"};
    case ToolMode::Box:
      return {"マウス箱描画モード", "Mouse: boxes"};
    case ToolMode::Circle:
      return {"マウス円描画モード（Shiftで楕円）", "Mouse: circles (Shift for ellipses)"};
    case ToolMode::VerticalHorizontal:
      return {"縦線横線モード", "Vertical and horizontal lines"};
    case ToolMode::MovePicture:
      return {"絵移動モード", "Moving the picture"};
    case ToolMode::Underdrawing:
      return {"したがきモード", "Underdrawing"};
  }
  return {};
}

struct GestureState {
  ToolMode tool_mode = ToolMode::Line;
  bool button_held = false;        // pressed in the window, no release seen since
  bool gesture_cancelled = false;  // released outside the window in a shape gesture
  bool stroke_active = false;      // a Line stroke (pen or eraser) is under way
  bool eraser_stroke = false;      // begun with Shift held
  bool polyline_active = false;    // a Ctrl polyline is under way
  int polyline_count = 0;
  Point polyline_last;    // layer coordinates
  Point gesture_start;    // window position of the button-down
  Vec2 move_base_offset;  // the layer's offset when a picture move began
  std::uint32_t move_last_update = 0;
  Vec2 pointer_layer_pos;      // last mouse message minus the layer's offset, unrounded
  Point pointer_window_pos;    // last pointer move
  Point last_window_pointer;   // screen position at the last pointer move
  bool fill_was_last = false;  // the last button-down was a hatch fill on the canvas
  int count_before_fill = 0;
  FillJitter fill_jitter;  // the hatch fill's jitter sequence, continued from fill to fill
};

}  // namespace sorami
