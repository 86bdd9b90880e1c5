/*
 * Puts the chosen replay speed or subdivision into the live settings, has keep_choice mark and
 * store the row where the choice is to last, and repaints after the setting has changed.
 */
#include "commands/replay_commands.h"

#include "commands/menu_bar.h"
#include "commands/setting_commands.h"
#include "storage/settings.h"

namespace sorami {

void choose_speed(CommandContext& context, int row) {
  context.services.beep();
  // The row indexes the table directly, so it must be one the table has.
  context.services.settings.wait_ms = kSpeedTable[row];
  keep_choice(context, popup::kSpeed, cmd::kSpeeds, row, kSpeedKey);
  context.services.request_repaint();
}

void choose_debug_speed(CommandContext& context) {
  context.services.beep();
  context.services.settings.wait_ms = kDebugWaitMs;
  context.services.request_repaint();
}

void choose_subdivide(CommandContext& context, int row) {
  context.services.beep();
  context.services.settings.subdivide = row == 1;
  keep_choice(context, popup::kSubdivide, cmd::kSubdivide, row, kSubdivideKey);
  context.services.request_repaint();
}

}  // namespace sorami
