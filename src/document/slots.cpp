/*
 * Copies pictures between the work buffer and the slots, adding the active layer's offset on
 * saving and subtracting it on loading.
 */
#include "document/slots.h"

#include <algorithm>

namespace sorami {

void save_slot(Document& document, int slot) {
  const PointList& work = document.work_buffer;
  if (work.count == 0) return;
  const Vec2 offset = document.layer_offset[document.active_layer];
  PointList& target = document.memory_slot[slot];
  for (int i = 0; i < work.count; ++i) {
    const PointRecord& p = work.records[i];
    target.records[i] = {p.pen, p.x + offset.x, p.y + offset.y};
  }
  target.count = work.count;
}

void load_slot(Document& document, int slot, int start) {
  const PointList& source = document.memory_slot[slot];
  if (source.count == 0) return;
  const Vec2 offset = document.layer_offset[document.active_layer];
  PointList& work = document.work_buffer;
  // From start 9990, a slot of 30 points gives only 10.
  const int taken = std::min(source.count, kPointCapacity - start);
  for (int i = 0; i < taken; ++i) {
    const PointRecord& p = source.records[i];
    work.records[start + i] = {p.pen, p.x - offset.x, p.y - offset.y};
  }
  // Old points from start on are replaced or cut off; starting at the count appends.
  work.count = start + taken;
}

}  // namespace sorami
