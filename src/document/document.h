// The drawing: four layers, the editable work buffer of the active one, memory slots, the undo
// baselines, layer visibility and offsets, and the origin marker. Editing always works on the
// work buffer; it is committed into the layer's store whenever the store must be current.
#pragma once

#include <array>
#include <cstdint>

#include "document/point_list.h"

namespace sorami {

struct Document {
  PointList work_buffer;
  std::array<PointList, kLayerCount> layer_store;
  std::array<PointList, kSlotCount> memory_slot;  // client coordinates
  std::array<PointList, kLayerCount> baseline_store;
  std::int32_t active_layer = 0;
  std::array<std::uint8_t, kLayerCount> layer_visible{1, 1, 1, 1};
  // Client position = layer position + offset.
  std::array<Vec2, kLayerCount> layer_offset{};
  // What bake_offset folded into each layer's points since its baseline was last refreshed.
  // The undo journal adds it to the offset it keeps, so that an undone step puts the old
  // points back where the user saw them.
  std::array<Vec2, kLayerCount> baked_since_baseline{};
  // The client point that the replay puts under the remembered pointer position.
  Vec2 origin_marker;
  bool origin_placed = false;
};

void commit_work_buffer(Document& document, int layer);
void load_work_buffer(Document& document, int layer);
// Appends the layer's store behind the work buffer; what would pass the capacity is dropped.
void append_layer(Document& document, int layer);
void refresh_baseline(Document& document, int layer);
void commit_and_refresh(Document& document);
void bake_offset(Document& document, int layer);
void bake_all_offsets(Document& document);
// The layer's points with its offset folded in, as the files store them; the layer itself and
// its offset are left as they are.
void baked_copy(const Document& document, int layer, PointList& to);
std::int32_t total_points(const Document& document);

// Copies count records and the count; never more than the capacity.
void copy_list(const PointList& from, PointList& to);

}  // namespace sorami
