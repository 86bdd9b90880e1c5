// The settings popups' commands: a choice of eraser size, fill density or rotation step, beeped,
// marked and written to system.ini at once. None repaints: the status line shows none of them.
#pragma once

#include "commands/command_context.h"

namespace sorami {

void choose_eraser_size(CommandContext& context, int row);
void choose_hatch_density(CommandContext& context, int row);
void choose_rotation_step(CommandContext& context, int row);

// A settings popup's row checked and written to system.ini under the key.
void keep_choice(CommandContext& context, int top, std::span<const int> choices, int row,
                 std::string_view key);

}  // namespace sorami
