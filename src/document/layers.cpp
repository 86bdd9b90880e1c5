/*
 * Switches, shows, merges and bakes layers. The work buffer can be newer than the active layer's
 * store, so the code commits it before that store is read or baked. Afterwards the buffer is
 * loaded again or, in a merge, becomes the new store.
 */
#include "document/layers.h"

namespace sorami {
namespace {

template <typename Change>
void set_all_visibility(Document& document, Change change) {
  for (std::uint8_t& visible : document.layer_visible) visible = change(visible);
}

}  // namespace

void select_layer(Document& document, int layer) {
  commit_work_buffer(document, document.active_layer);
  document.active_layer = layer;
  load_work_buffer(document, layer);
}

void toggle_layer(Document& document, int layer) {
  document.layer_visible[layer] = document.layer_visible[layer] ? 0 : 1;
}

void show_all_layers(Document& document) {
  set_all_visibility(document, [](std::uint8_t) -> std::uint8_t { return 1; });
}

void hide_all_layers(Document& document) {
  set_all_visibility(document, [](std::uint8_t) -> std::uint8_t { return 0; });
}

void invert_layers(Document& document) {
  set_all_visibility(document,
                     [](std::uint8_t visible) -> std::uint8_t { return visible ? 0 : 1; });
}

MergeOutcome merge_visible_layers(Document& document) {
  const int active = document.active_layer;
  if (!document.layer_visible[active]) return MergeOutcome::ActiveHidden;
  commit_work_buffer(document, active);
  int merged = 0;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (document.layer_visible[layer]) merged += document.layer_store[layer].count;
  }
  // Tested before any bake or emptying: visible layers of 6000 and 5000 points make 11000, over
  // the 10000 allowed, and are refused.
  if (merged > kPointCapacity) return MergeOutcome::TooLarge;
  bake_all_offsets(document);
  // The active layer's points are in its store by now; the loop appends them in their turn.
  document.work_buffer.count = 0;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (!document.layer_visible[layer]) continue;
    append_layer(document, layer);
    document.layer_store[layer].count = 0;
  }
  commit_work_buffer(document, active);
  return MergeOutcome::Merged;
}

void bake_active_move(Document& document) {
  commit_work_buffer(document, document.active_layer);
  bake_offset(document, document.active_layer);
  // The buffer still holds the points from before the bake.
  load_work_buffer(document, document.active_layer);
}

}  // namespace sorami
