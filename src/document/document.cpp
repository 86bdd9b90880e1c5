/*
 * Copies point lists between the work buffer, the layer stores and the baselines, and folds layer
 * offsets into stored points. Whatever reads a store here ignores the work buffer, so pending
 * edits have to be committed first.
 */
#include "document/document.h"

#include <algorithm>

namespace sorami {

void copy_list(const PointList& from, PointList& to) {
  // A negative count copies nothing; records in the target beyond the new count keep their old
  // values.
  const int count = std::clamp(from.count, 0, kPointCapacity);
  std::copy_n(from.records.begin(), count, to.records.begin());
  to.count = count;
}

void commit_work_buffer(Document& document, int layer) {
  copy_list(document.work_buffer, document.layer_store[layer]);
}

void load_work_buffer(Document& document, int layer) {
  copy_list(document.layer_store[layer], document.work_buffer);
}

void append_layer(Document& document, int layer) {
  PointList& work = document.work_buffer;
  const PointList& source = document.layer_store[layer];
  // With room for 30 and 50 points in the store, the first 30 are taken.
  const int taken = std::min(source.count, kPointCapacity - work.count);
  std::copy_n(source.records.begin(), taken, work.records.begin() + work.count);
  work.count += taken;
}

void refresh_baseline(Document& document, int layer) {
  copy_list(document.layer_store[layer], document.baseline_store[layer]);
  // The new baseline already contains the baked shifts, so keeping the sum would count them twice.
  document.baked_since_baseline[layer] = {};
}

void commit_and_refresh(Document& document) {
  // Must come first, or the active layer's baseline would miss the latest edits.
  commit_work_buffer(document, document.active_layer);
  for (int layer = 0; layer < kLayerCount; ++layer) refresh_baseline(document, layer);
}

void bake_offset(Document& document, int layer) {
  PointList& list = document.layer_store[layer];
  Vec2& offset = document.layer_offset[layer];
  for (int i = 0; i < list.count; ++i) {
    list.records[i].x += offset.x;
    list.records[i].y += offset.y;
  }
  // An x offset of 3 turns a stored 10 into 13, joins the baked sum and is then zeroed, so the
  // client position stays 13 and a second call moves nothing.
  Vec2& baked = document.baked_since_baseline[layer];
  baked = {baked.x + offset.x, baked.y + offset.y};
  offset = {};
}

void bake_all_offsets(Document& document) {
  for (int layer = 0; layer < kLayerCount; ++layer) bake_offset(document, layer);
}

void baked_copy(const Document& document, int layer, PointList& to) {
  copy_list(document.layer_store[layer], to);
  const Vec2 offset = document.layer_offset[layer];
  for (int i = 0; i < to.count; ++i) {
    to.records[i].x += offset.x;
    to.records[i].y += offset.y;
  }
}

std::int32_t total_points(const Document& document) {
  // Points not yet committed from the work buffer are not counted.
  std::int32_t total = 0;
  for (const PointList& list : document.layer_store) total += list.count;
  return total;
}

}  // namespace sorami
