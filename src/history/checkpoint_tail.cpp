#include "history/checkpoint_tail.h"

#include <algorithm>
#include <cstdio>

#include "raster/drawing_context.h"

namespace sorami {

UndoStatusText undo_status_text(const UndoJournal& journal) {
  UndoStatusText text;
  const int written =
      std::snprintf(text.chars.data(), text.chars.size(), "UNDOメモリ %d / %d / %d",
                    journal.write_position, kJournalResetThreshold, kJournalCapacity);
  text.length = static_cast<std::size_t>(std::clamp(written, 0, int{text.chars.size()} - 1));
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
