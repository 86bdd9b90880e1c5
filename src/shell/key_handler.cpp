// The key functions: each one's action, in the order of the binding table.
#include <array>

#include "document/layers.h"
#include "document/slots.h"
#include "geometry/simplify.h"
#include "geometry/transforms.h"
#include "geometry/trim.h"
#include "history/undo_journal.h"
#include "shell/commands.h"
#include "shell/edit_keys.h"
#include "shell/work_buffer_edits.h"
#include "storage/point_dump.h"
#include "storage/settings_reset.h"
#include "tools/mouse_tools.h"

namespace sorami {
namespace {

constexpr int kHomeKey = 0x24;

using C = CommandContext;

struct KeyAction {
  int function;  // its number in the binding table
  void (*run)(C&);
  // The step keys and the clear key move recorded_extent themselves; every other function that
  // changes the work buffer is followed as an edit.
  bool moves_extent = false;
};

template <int layer>
void select(C& c) {
  select_layer_command(c.document, c.services, layer);
}

template <int layer>
void toggle(C& c) {
  toggle_layer_command(c.document, c.services, layer);
}

template <ToolMode mode>
void toggle_mode(C& c) {
  toggle_tool_mode(c.gesture, c.services, mode);
}

void true_undo(C& c) {
  undo_step(c.document, c.journal, c.services);
  c.services.request_repaint();
}

// 0 "描き出し", 32 "描出再開" and 39 "同座標描出" belong to the hotkey monitor; 31 "薄塗り" has
// a binding but no action (random fill is Shift in the fill tool).
constexpr std::array kKeyActions = {
    KeyAction{1,
              [](C& c) {
                c.services.state.vertex_display = !c.services.state.vertex_display;
                c.services.request_repaint();
              }},
    KeyAction{2, [](C& c) { flip_horizontal_command(c.document, c.services); }},
    KeyAction{3, [](C& c) { simplify_fine_command(c.document, c.geometry, c.services); }},
    KeyAction{4, [](C& c) { trim_command(c.document, c.geometry, c.services); }},
    KeyAction{5, [](C& c) { flip_vertical_command(c.document, c.services); }},
    KeyAction{6, [](C& c) { scale_about_centre_command(c.document, c.services, kEnlargeFactor); }},
    KeyAction{7, [](C& c) { scale_about_centre_command(c.document, c.services, kShrinkFactor); }},
    KeyAction{8, to_landscape_layout},
    KeyAction{9, to_portrait_layout},
    KeyAction{10, step_back, true},
    KeyAction{11, clear_or_restore, true},
    KeyAction{12, [](C& c) { move_layer_command(c.document, c.services, 0, -kMoveStep); }},
    KeyAction{13, [](C& c) { move_layer_command(c.document, c.services, 0, kMoveStep); }},
    KeyAction{14, [](C& c) { move_layer_command(c.document, c.services, -kMoveStep, 0); }},
    KeyAction{15, [](C& c) { move_layer_command(c.document, c.services, kMoveStep, 0); }},
    KeyAction{16, [](C& c) { scale_axes_command(c.document, c.services, 1.0, kShrinkFactor); }},
    KeyAction{17, [](C& c) { scale_axes_command(c.document, c.services, 1.0, kEnlargeFactor); }},
    KeyAction{18, [](C& c) { scale_axes_command(c.document, c.services, kShrinkFactor, 1.0); }},
    KeyAction{19, [](C& c) { scale_axes_command(c.document, c.services, kEnlargeFactor, 1.0); }},
    KeyAction{20, [](C& c) { rotate_step_left_command(c.document, c.services); }},
    KeyAction{21, [](C& c) { rotate_step_right_command(c.document, c.services); }},
    KeyAction{22, [](C& c) { rotate_left_90_command(c.document, c.services); }},
    KeyAction{23, [](C& c) { rotate_right_90_command(c.document, c.services); }},
    KeyAction{
        24,
        [](C& c) { dump_points(c.document.work_buffer, c.services.platform, c.settings_folder); }},
    KeyAction{25, [](C& c) { simplify_coarse_command(c.document, c.geometry, c.services); }},
    KeyAction{26, origin_to_top_left},
    KeyAction{27, step_forward, true},
    KeyAction{28, [](C& c) { to_landscape_command(c.document, c.services); }},
    KeyAction{29, [](C& c) { to_portrait_command(c.document, c.services); }},
    KeyAction{30, toggle_mode<ToolMode::Fill>},
    KeyAction{33, select<0>},
    KeyAction{34, select<1>},
    KeyAction{35, select<2>},
    KeyAction{36, toggle<0>},
    KeyAction{37, toggle<1>},
    KeyAction{38, toggle<2>},
    KeyAction{40, select<3>},
    KeyAction{41, toggle<3>},
    KeyAction{42, erase_all_layers},
    KeyAction{43, true_undo},
    KeyAction{44, origin_to_pointer},
    KeyAction{45, toggle_mode<ToolMode::Circle>},
    KeyAction{46, toggle_mode<ToolMode::VerticalHorizontal>},
    KeyAction{47, toggle_mode<ToolMode::Box>},
    KeyAction{48, [](C& c) { copy_to_slot_zero(c.document, c.services); }},
    KeyAction{49, [](C& c) { paste_slot_zero(c.document, c.services); }},
    KeyAction{50, [](C& c) { set_tool_mode(c.gesture, c.services, ToolMode::Line); }},
    KeyAction{51, toggle_mode<ToolMode::MovePicture>},
    KeyAction{52, toggle_mode<ToolMode::Underdrawing>},
};

}  // namespace

void handle_key_down(CommandContext& context, int virtual_key) {
  // The keyboard state decides, not the message's key: any key-down while a combination is
  // held (an auto-repeat, or Shift pressed during it) runs its function again.
  for (const KeyAction& key : kKeyActions) {
    if (!binding_pressed(context.key_bindings, context.services.platform, key.function,
                         KeyStateAt::Message)) {
      continue;
    }
    if (key.moves_extent) {
      key.run(context);
    } else {
      run_edit(context, [&] { key.run(context); });
    }
  }
  if (virtual_key == kHomeKey) reset_settings_files(context.services, context.settings_folder);
}

}  // namespace sorami
