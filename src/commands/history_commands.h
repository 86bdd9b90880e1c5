// The history's commands: the checkpoint at the end of every message, the true undo, stepping
// back and forward by stroke, clearing and restoring the active layer and erasing every layer.
// Each requests its repaint and, where it edits, its checkpoint.
#pragma once

#include "commands/command_context.h"

namespace sorami {

// When a checkpoint was asked for: clears the request, commits the work buffer and takes the
// checkpoint (a beep when the journal had to be emptied for it) and returns true, so that the
// window shows the journal's status line at once. Otherwise does nothing and returns false.
bool take_pending_checkpoint(Document& document, UndoJournal& journal, Services& services);

// "真戻し": the newest step undone, or "やらんぞ" when there is none; then a repaint.
void undo_command(Document& document, UndoJournal& journal, Services& services);

// "一手戻す": the last stroke, or the whole of a hatch fill that came last, leaves the list; its
// points stay beyond the count for step forward.
void step_back(CommandContext& context);
// "一手進む": brings back one stroke, never beyond recorded_extent.
void step_forward(CommandContext& context);
// "全消去": empties the active layer, or, when it is empty, restores what the last clear took.
void clear_or_restore(CommandContext& context);
// "全レイヤ消": asks first; the checkpoint on Yes makes it undoable although the question says
// otherwise.
void erase_all_layers(CommandContext& context);

}  // namespace sorami
