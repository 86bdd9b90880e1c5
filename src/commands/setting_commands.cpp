/*
 * Turns a menu row into a live setting by looking it up in a table, then has keep_choice mark and
 * store the row. What is stored is the row, not the value, so reordering a table changes what an
 * already written file means.
 */
#include "commands/setting_commands.h"

#include "commands/menu_bar.h"
#include "commands/menu_marks.h"
#include "platform/platform.h"
#include "storage/settings.h"

namespace sorami {

void keep_choice(CommandContext& context, int top, std::span<const int> choices, int row,
                 std::string_view key) {
  mark_setting_choice(context.services.platform, top, choices, row);
  write_menu_setting(context.services.platform.files(), key, row, context.settings_folder);
}

void choose_eraser_size(CommandContext& context, int row) {
  context.services.beep();
  // The row is used as an index without a check; the caller must keep it within the table.
  context.services.settings.eraser_half_size = kEraserTable[row];
  keep_choice(context, popup::kEraser, cmd::kEraserSizes, row, kEraserKey);
}

void choose_hatch_density(CommandContext& context, int row) {
  context.services.beep();
  context.services.settings.hatch_divisor = kHatchTable[row];
  keep_choice(context, popup::kHatch, cmd::kHatchDensities, row, kHatchKey);
}

void choose_rotation_step(CommandContext& context, int row) {
  context.services.beep();
  context.services.settings.rotation_step = kRotationTable[row];
  keep_choice(context, popup::kRotation, cmd::kRotationSteps, row, kRotationKey);
}

}  // namespace sorami
