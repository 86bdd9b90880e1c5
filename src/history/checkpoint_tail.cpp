#include "history/checkpoint_tail.h"

#include "raster/drawing_context.h"

namespace sorami {

StatusText undo_status_text(const UndoJournal& journal) {
  StatusText text;
  text.append_format("UNDOメモリ %d / %d / %d", journal.write_position, kJournalResetThreshold,
                     kJournalCapacity);
  return text;
}

void take_pending_checkpoint(Document& document, UndoJournal& journal, Services& services,
                             Surface& window_surface) {
  if (!services.state.checkpoint_pending) return;
  services.state.checkpoint_pending = false;
  commit_work_buffer(document, document.active_layer);
  take_checkpoint(document, journal, services);
  // A context of its own: the text needs no pen, and the tools' pen and position stay theirs.
  DrawingContext context(window_surface);
  context.draw_text(kUndoStatusX, kUndoStatusY, undo_status_text(journal).view(),
                    services.platform.text_renderer());
}

}  // namespace sorami
