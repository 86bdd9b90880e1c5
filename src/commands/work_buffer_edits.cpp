#include "commands/work_buffer_edits.h"

#include <bit>

namespace sorami {

namespace {

// Each step is a bijection of the running value, so changing one mixed word always changes
// the result.
struct Mix {
  std::uint64_t h = 0xcbf29ce484222325u;
  void operator()(std::uint64_t word) {
    h = (h ^ word) * 0x100000001b3u;
    h ^= h >> 32;
  }
};

}  // namespace

std::uint64_t work_buffer_fingerprint(const Document& document) {
  // One running value for each field, so that the three chains of multiplications run side by
  // side: every mouse message takes two fingerprints of up to 10000 points.
  Mix pens;
  Mix xs;
  Mix ys;
  const PointList& work = document.work_buffer;
  for (int i = 0; i < work.count; ++i) {
    const PointRecord& p = work.records[i];
    pens(p.pen);
    xs(std::bit_cast<std::uint64_t>(p.x));
    ys(std::bit_cast<std::uint64_t>(p.y));
  }
  Mix all;
  all(static_cast<std::uint64_t>(document.active_layer));
  all(static_cast<std::uint64_t>(work.count));
  all(pens.h);
  all(xs.h);
  all(ys.h);
  return all.h;
}

void follow_edit(CommandContext& context) {
  context.recorder.recorded_extent = context.document.work_buffer.count;
  context.commands.cleared_count = 0;
}

}  // namespace sorami
