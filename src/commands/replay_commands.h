// The replay's commands: the speed ("はやさ") and the subdivision ("ぶんかい") the next replay
// runs with. Each beeps and repaints, for the status line shows both.
#pragma once

#include "commands/command_context.h"

namespace sorami {

// A row of "はやさ", marked and written to system.ini.
void choose_speed(CommandContext& context, int row);
// "1fps(debug)": disabled in the menu, so only a backend that ignores that can send it: no
// mark, and nothing written, so it never survives a restart.
void choose_debug_speed(CommandContext& context);
// A row of "ぶんかい": 0 off, 1 on.
void choose_subdivide(CommandContext& context, int row);

}  // namespace sorami
