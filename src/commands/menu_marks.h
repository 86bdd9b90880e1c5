// The menu's check marks, placed by meaning: the settings popups' chosen rows and the layer
// popups' active and shown layers, the mouse mode in force. Only here are the marks' positions
// known.
#pragma once

#include <span>

#include "document/document.h"
#include "platform/window_system.h"
#include "storage/settings_record.h"
#include "tools/gesture_state.h"

namespace sorami {

// The items 0..count-1 of a top-level popup: the chosen one checked, the others plain. Only
// for the settings popups 2..8 and a chosen position 0..count (count clears them all).
void check_menu_choice(WindowSystem& window, int chosen, int count, int top);
// The same for an inner popup of the top-level popups 0..4.
void check_submenu_choice(WindowSystem& window, int chosen, int count, int top, int inner);
void check_submenu_item(WindowSystem& window, bool checked, int top, int inner, int item,
                        bool redraw);

// A settings popup's row among its choices, checked, the others plain.
void mark_setting_choice(WindowSystem& window, int top, std::span<const int> choices, int row);
// The layer popups' marks: the active layer's item in "選択", and a layer's item in
// "表示・隠す" while it shows.
void mark_active_layer(WindowSystem& window, int layer);
void mark_layer_shown(WindowSystem& window, int layer, bool shown);

// "マウス機能": the mode's item checked; the underdrawing mode has none, so none is.
void mark_tool_mode(WindowSystem& window, ToolMode mode);

// Every mark as the settings, the document and the mouse mode have them, as at start-up.
void place_menu_marks(WindowSystem& window, const Settings& settings, const Document& document,
                      ToolMode mode);

}  // namespace sorami
