#include "shell/work_buffer_edits.h"

#include <bit>

namespace sorami {

std::uint64_t work_buffer_fingerprint(const Document& document) {
  // Each step is a bijection of the running value, so changing one mixed word always changes
  // the result.
  std::uint64_t h = 0xcbf29ce484222325u;
  const auto mix = [&h](std::uint64_t word) {
    h = (h ^ word) * 0x100000001b3u;
    h ^= h >> 32;
  };
  const PointList& work = document.work_buffer;
  mix(static_cast<std::uint64_t>(document.active_layer));
  mix(static_cast<std::uint64_t>(work.count));
  for (int i = 0; i < work.count; ++i) {
    const PointRecord& p = work.records[i];
    mix(p.pen);
    mix(std::bit_cast<std::uint64_t>(p.x));
    mix(std::bit_cast<std::uint64_t>(p.y));
  }
  return h;
}

void follow_edit(CommandContext& context) {
  context.recorder.recorded_extent = context.document.work_buffer.count;
  context.commands.cleared_count = 0;
}

}  // namespace sorami
