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

// The virtual-key code of Home, the one key that handle_key_down tests by the message itself
// instead of through the binding table.
constexpr int kHomeKey = 0x24;

using C = CommandContext;

using F = KeyFunction;

// One row of the table below. The action is a plain function pointer, so the lambdas in the table
// capture nothing and reach all they need through the context. moves_extent defaults to false, so
// a new row is followed as an edit unless it says otherwise; only StepBack, ClearOrRestore and
// StepForward set it.
struct KeyAction {
  KeyFunction function;
  void (*run)(C&);
  // The step keys and the clear key move recorded_extent themselves; every other function that
  // changes the work buffer is followed as an edit.
  bool moves_extent = false;
};

// The layer is a template argument, not a parameter, so that each instantiation has the signature
// KeyAction::run expects.
template <int layer>
void select(C& c) {
  select_layer_command(c.document, c.services, layer);
}

// Made the same way as select: toggle<2> is a function of the context alone, with the layer number
// fixed when compiling.
template <int layer>
void toggle(C& c) {
  toggle_layer_command(c.document, c.services, layer);
}

// From Box mode the Box key leads back to Line, while the Circle key leads straight to Circle.
// NormalLine has no need of the toggle and sets Line directly.
template <ToolMode mode>
void toggle_mode(C& c) {
  toggle_tool_mode(c.gesture, c.services, mode);
}

// Its row leaves moves_extent false, so run_edit compares the buffer around it: an undo that takes
// the count from 12 to 8 also sets recorded_extent to 8. The repaint is requested whether or not
// there was a step to undo.
void true_undo(C& c) {
  undo_step(c.document, c.journal, c.services);
  c.services.request_repaint();
}

// The three draw-outs belong to the hotkey monitor; ThinFill has a binding but no action (random
// fill is Shift in the fill tool).
constexpr std::array kKeyActions = {
    KeyAction{F::VertexDisplay,
              [](C& c) {
                // This flag lies outside the document, so the fingerprints taken around the action
                // agree and the points beyond the count stay within reach.
                c.services.state.vertex_display = !c.services.state.vertex_display;
                c.services.request_repaint();
              }},
    KeyAction{F::FlipHorizontal, [](C& c) { flip_horizontal_command(c.document, c.services); }},
    KeyAction{F::Simplify, [](C& c) { simplify_fine_command(c.document, c.geometry, c.services); }},
    KeyAction{F::Trim, [](C& c) { trim_command(c.document, c.geometry, c.services); }},
    KeyAction{F::FlipVertical, [](C& c) { flip_vertical_command(c.document, c.services); }},
    KeyAction{F::Enlarge,
              [](C& c) { scale_about_centre_command(c.document, c.services, kEnlargeFactor); }},
    KeyAction{F::Shrink,
              [](C& c) { scale_about_centre_command(c.document, c.services, kShrinkFactor); }},
    KeyAction{F::LandscapeLayout, to_landscape_layout},
    KeyAction{F::PortraitLayout, to_portrait_layout},
    KeyAction{F::StepBack, step_back, true},
    KeyAction{F::ClearOrRestore, clear_or_restore, true},
    KeyAction{F::MoveUp, [](C& c) { move_layer_command(c.document, c.services, 0, -kMoveStep); }},
    KeyAction{F::MoveDown, [](C& c) { move_layer_command(c.document, c.services, 0, kMoveStep); }},
    KeyAction{F::MoveLeft, [](C& c) { move_layer_command(c.document, c.services, -kMoveStep, 0); }},
    KeyAction{F::MoveRight, [](C& c) { move_layer_command(c.document, c.services, kMoveStep, 0); }},
    KeyAction{F::ShrinkVertically,
              [](C& c) { scale_axes_command(c.document, c.services, 1.0, kShrinkFactor); }},
    KeyAction{F::EnlargeVertically,
              [](C& c) { scale_axes_command(c.document, c.services, 1.0, kEnlargeFactor); }},
    KeyAction{F::ShrinkHorizontally,
              [](C& c) { scale_axes_command(c.document, c.services, kShrinkFactor, 1.0); }},
    KeyAction{F::EnlargeHorizontally,
              [](C& c) { scale_axes_command(c.document, c.services, kEnlargeFactor, 1.0); }},
    KeyAction{F::RotateStepLeft, [](C& c) { rotate_step_left_command(c.document, c.services); }},
    KeyAction{F::RotateStepRight, [](C& c) { rotate_step_right_command(c.document, c.services); }},
    KeyAction{F::RotateLeft90, [](C& c) { rotate_left_90_command(c.document, c.services); }},
    KeyAction{F::RotateRight90, [](C& c) { rotate_right_90_command(c.document, c.services); }},
    KeyAction{
        F::DumpPoints,
        [](C& c) { dump_points(c.document.work_buffer, c.services.platform, c.settings_folder); }},
    KeyAction{F::SimplifyCoarse,
              [](C& c) { simplify_coarse_command(c.document, c.geometry, c.services); }},
    KeyAction{F::OriginToTopLeft, origin_to_top_left},
    KeyAction{F::StepForward, step_forward, true},
    KeyAction{F::ConvertToLandscape, [](C& c) { to_landscape_command(c.document, c.services); }},
    KeyAction{F::ConvertToPortrait, [](C& c) { to_portrait_command(c.document, c.services); }},
    KeyAction{F::Fill, toggle_mode<ToolMode::Fill>},
    KeyAction{F::SelectLayer0, select<0>},
    KeyAction{F::SelectLayer1, select<1>},
    KeyAction{F::SelectLayer2, select<2>},
    KeyAction{F::ToggleLayer0, toggle<0>},
    KeyAction{F::ToggleLayer1, toggle<1>},
    KeyAction{F::ToggleLayer2, toggle<2>},
    KeyAction{F::SelectLayer3, select<3>},
    KeyAction{F::ToggleLayer3, toggle<3>},
    KeyAction{F::EraseAllLayers, erase_all_layers},
    KeyAction{F::TrueUndo, true_undo},
    KeyAction{F::OriginToPointer, origin_to_pointer},
    KeyAction{F::Circle, toggle_mode<ToolMode::Circle>},
    KeyAction{F::VerticalHorizontal, toggle_mode<ToolMode::VerticalHorizontal>},
    KeyAction{F::Box, toggle_mode<ToolMode::Box>},
    KeyAction{F::CopyToSlotZero, [](C& c) { copy_to_slot_zero(c.document, c.services); }},
    KeyAction{F::PasteSlotZero, [](C& c) { paste_slot_zero(c.document, c.services); }},
    KeyAction{F::NormalLine, [](C& c) { set_tool_mode(c.gesture, c.services, ToolMode::Line); }},
    KeyAction{F::MovePicture, toggle_mode<ToolMode::MovePicture>},
    KeyAction{F::Underdrawing, toggle_mode<ToolMode::Underdrawing>},
};

}  // namespace

// Walks the whole table on every key-down and does not stop at the first match: functions bound to
// the same combination all run, in table order, each on the result of the one before. The
// message's own key matters only for the test after the loop.
void handle_key_down(CommandContext& context, int virtual_key) {
  // The keyboard state decides, not the message's key: any key-down while a combination is
  // held (an auto-repeat, or Shift pressed during it) runs its function again.
  for (const KeyAction& key : kKeyActions) {
    if (!binding_pressed(context.key_bindings, context.services.platform, key.function,
                         KeyStateAt::Message)) {
      continue;
    }
    // These actions must not go through run_edit. If a step back takes the count from 10 to 9,
    // follow_edit would set recorded_extent to 9, and step forward could no longer reach the tenth
    // point; it would also zero the count that the clear key saved for its restore.
    if (key.moves_extent) {
      key.run(context);
    } else {
      // The fingerprints are taken only for a function that is pressed, and the edit is followed
      // before the next row is looked at, so a step key matched later in the same pass sees the
      // new extent. The lambda borrows context and key, which is enough because run_edit calls it
      // before returning.
      run_edit(context, [&] { key.run(context); });
    }
  }
  // Comes after the loop, so a function bound to a combination with Home runs first and the reset
  // follows. No modifier is looked at here, and each auto-repeat of Home resets the files again.
  if (virtual_key == kHomeKey) reset_settings_files(context.services, context.settings_folder);
}

}  // namespace sorami
