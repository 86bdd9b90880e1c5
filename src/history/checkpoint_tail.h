// The end of every message the window procedure handles itself: one undo step for everything
// the message changed, and the journal's status line at once.
#pragma once

#include "document/document.h"
#include "history/undo_journal.h"
#include "raster/surface.h"
#include "services/fixed_text.h"
#include "services/services.h"

namespace sorami {

// Where the status line stands in the client area, here and in the repaint.
inline constexpr int kUndoStatusX = 600;
inline constexpr int kUndoStatusY = 20;

// "UNDOメモリ %d / %d / %d" with the write position, the reset threshold and the capacity.
StatusText undo_status_text(const UndoJournal& journal);

// When a checkpoint was asked for: clears the request, commits the work buffer, takes the
// checkpoint and writes the status line straight onto the window surface, without waiting for
// a repaint. Otherwise does nothing.
void take_pending_checkpoint(Document& document, UndoJournal& journal, Services& services,
                             Surface& window_surface);

}  // namespace sorami
