// Step forward and the clear key's restore bring back points that lie in the work buffer beyond
// its count. Those points belong to the picture only until something changes the buffer. One
// rule holds for every change, whatever made it (a key, a menu command, the mouse, a file, a
// memory slot, an undo): step forward can reach no further than the new count, and the count
// the clear key saved is forgotten. An operation that changed nothing (a cancelled dialog, an
// empty memory slot, an eraser click beside every stroke) keeps both.
#pragma once

#include <cstdint>

#include "commands/command_context.h"

namespace sorami {

// The active layer and its points in the work buffer, up to the count. Any single changed
// value changes it.
std::uint64_t work_buffer_fingerprint(const Document& document);

// After a change to the work buffer.
void follow_edit(CommandContext& context);

// Runs the operation and follows it as an edit when it changed the work buffer.
template <typename Operation>
void run_edit(CommandContext& context, Operation&& operation) {
  const std::uint64_t before = work_buffer_fingerprint(context.document);
  operation();
  if (work_buffer_fingerprint(context.document) != before) follow_edit(context);
}

}  // namespace sorami
