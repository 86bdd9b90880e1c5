/*
 * Moves through the drawing's history in two ways. The undo goes through the journal, whose
 * checkpoints are requested by the edits and taken later by take_pending_checkpoint. Stepping and
 * clearing only move the work buffer's count and leave the records in place, which is why points
 * can be brought back as long as recorded_extent or cleared_count still covers them.
 */
#include "commands/history_commands.h"

#include "commands/command_texts.h"
#include "commands/work_buffer_edits.h"
#include "platform/platform.h"

namespace sorami {

bool take_pending_checkpoint(Document& document, UndoJournal& journal, Services& services) {
  if (!services.state.checkpoint_pending) return false;
  services.state.checkpoint_pending = false;
  // The commit must precede the checkpoint, or the layer store would lack the edits still in the
  // work buffer.
  commit_work_buffer(document, document.active_layer);
  if (take_checkpoint(document, journal)) services.beep();
  return true;
}

void undo_command(Document& document, UndoJournal& journal, Services& services) {
  if (!undo_step(document, journal)) {
    services.platform.message_box({MessageBoxOwner::None, services.text(kUndoRefusalText),
                                   services.text(kUndoRefusalCaption), MessageBoxButtons::Ok,
                                   MessageBoxIcon::None});
  }
  services.request_repaint();
}

void step_back(CommandContext& context) {
  Services& services = context.services;
  Document& document = context.document;
  GestureState& gesture = context.gesture;
  services.request_checkpoint();
  std::int32_t& count = document.work_buffer.count;
  // A fill goes as a whole, and only once: with the flag cleared, the next step back takes a
  // single stroke.
  if (gesture.fill_was_last) {
    count = gesture.count_before_fill;
    gesture.fill_was_last = false;
  } else {
    // Steps over the last stroke's own pen-up point, which would otherwise end the search at once.
    // With pens 1 1 0 1 1 0 and a count of 6, this gives 5; the loop finds the 0 at index 2 and
    // leaves 3.
    count -= 1;
    if (count < 0) {
      services.beep();
      count = 0;
    }
    // Back to just behind the previous stroke's closing pen-up point; with no stroke left the
    // next one places a new origin marker.
    while (true) {
      if (count < 1) {
        document.origin_placed = false;
        break;
      }
      count -= 1;
      if (document.work_buffer.records[count].pen == 0) {
        count += 1;
        break;
      }
    }
  }
  services.request_repaint();
}

void step_forward(CommandContext& context) {
  context.services.request_checkpoint();
  std::int32_t& count = context.document.work_buffer.count;
  const std::int32_t extent = context.recorder.recorded_extent;
  while (true) {
    // Moves on before looking, so the record at the starting count is not tested. With pens 1 1 0
    // 1 1 0, an extent of 6 and a count of 3, the 0 at index 5 ends the search and the count
    // becomes 6.
    count += 1;
    if (count >= extent) {
      count = extent;
      break;
    }
    if (context.document.work_buffer.records[count].pen == 0) {
      count += 1;
      break;
    }
  }
  context.services.request_repaint();
}

void clear_or_restore(CommandContext& context) {
  Services& services = context.services;
  Document& document = context.document;
  std::int32_t& count = document.work_buffer.count;
  std::int32_t& cleared = context.commands.cleared_count;
  services.beep();
  services.request_checkpoint();
  // The points stay where they are, so the restore needs only the count.
  if (count != 0) {
    cleared = count;
    document.origin_placed = false;
    count = 0;
    // With the extent at 0, step_forward cannot bring the cleared points back; only the restore
    // below sets it again.
    context.recorder.recorded_extent = 0;
  } else {
    count = cleared;
    context.recorder.recorded_extent = cleared;
    if (cleared != 0) document.origin_placed = true;
  }
  services.request_repaint();
}

void erase_all_layers(CommandContext& context) {
  Services& services = context.services;
  Document& document = context.document;
  if (services.confirm(kEraseAllQuestion, kCautionCaption)) {
    services.request_checkpoint();
    for (PointList& store : document.layer_store) store.count = 0;
    // The work buffer still holds the active layer's old points; unless it is reloaded from the
    // emptied store, the next commit would write them back.
    load_work_buffer(document, document.active_layer);
    // Nothing of the old layers comes back, not even what was stepped back before.
    follow_edit(context);
  }
  services.request_repaint();
}

}  // namespace sorami
