// Step forward and the clear key's restore bring back points that lie in the work buffer beyond
// its count. Those points belong to the picture only until something else changes the buffer:
// an edit that changes it ends what step forward may reach at its new count, and another picture
// put in its place also forgets the count that the clear key saved.
#pragma once

#include <cstdint>

#include "shell/command_context.h"

namespace sorami {

// The active layer and its points in the work buffer, up to the count. Any single changed
// value changes it.
std::uint64_t work_buffer_fingerprint(const Document& document);

// After an edit that changed the work buffer.
void follow_edit(CommandContext& context);
// After the work buffer received another picture (a layer, a file, a memory slot, an undo).
void follow_replacement(CommandContext& context);

// Runs the operation and follows it as an edit when it changed the work buffer. A declined or
// failed operation keeps the strokes that step forward can bring back.
template <typename Operation>
void run_edit(CommandContext& context, Operation&& operation) {
  const std::uint64_t before = work_buffer_fingerprint(context.document);
  operation();
  if (work_buffer_fingerprint(context.document) != before) follow_edit(context);
}

}  // namespace sorami
