/*
 * Changes which layer is active, which layers are shown, and where their points lie. Edits happen
 * in the work buffer, so operations that switch, merge or bake first commit it to the active
 * layer's store. Selecting and baking then reload it, while merging rebuilds it and commits it
 * again. select_layer and toggle_layer leave the repaint to their caller; the other operations
 * request their own.
 */
#include "document/layers.h"

namespace sorami {
namespace {

void mark_visibility(const Document& document, Services& services, int layer) {
  services.mark_layer_shown(layer, document.layer_visible[layer] != 0);
}

// change maps each layer's old flag to its new one, so show, hide and invert share one loop with a
// single beep and a single repaint.
template <typename Change>
void set_all_visibility(Document& document, Services& services, Change change) {
  services.beep();
  for (int layer = 0; layer < kLayerCount; ++layer) {
    document.layer_visible[layer] = change(document.layer_visible[layer]);
    mark_visibility(document, services, layer);
  }
  services.request_repaint();
}

}  // namespace

void select_layer(Document& document, Services& services, int layer) {
  services.beep();
  // Must run before active_layer changes: the buffer still holds the old layer's points.
  commit_work_buffer(document, document.active_layer);
  document.active_layer = layer;
  load_work_buffer(document, layer);
  services.mark_active_layer(layer);
}

void toggle_layer(Document& document, Services& services, int layer) {
  services.beep();
  document.layer_visible[layer] = document.layer_visible[layer] ? 0 : 1;
  mark_visibility(document, services, layer);
}

void show_all_layers(Document& document, Services& services) {
  set_all_visibility(document, services, [](std::uint8_t) -> std::uint8_t { return 1; });
}

void hide_all_layers(Document& document, Services& services) {
  set_all_visibility(document, services, [](std::uint8_t) -> std::uint8_t { return 0; });
}

void invert_layers(Document& document, Services& services) {
  set_all_visibility(document, services,
                     [](std::uint8_t visible) -> std::uint8_t { return visible ? 0 : 1; });
}

void merge_visible_layers(Document& document, Services& services) {
  services.beep();
  services.request_checkpoint();
  const int active = document.active_layer;
  // The active layer receives the result, so it must be among the visible layers that are gathered
  // and emptied.
  if (!document.layer_visible[active]) {
    services.warn("結合先レイヤーがアクティブじゃないよ");
    return;
  }
  commit_work_buffer(document, active);
  // The merged layers are emptied, so whatever did not fit would be lost: refuse instead.
  int merged = 0;
  // Counts the stores, which is why the active layer's buffer was committed first.
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (document.layer_visible[layer]) merged += document.layer_store[layer].count;
  }
  // Exactly 10000 points still fit: 6000 and 4000 merge, 6000 and 4001 are refused before any
  // layer is emptied.
  if (merged > kPointCapacity) {
    services.beep();
    return;
  }
  // Layers may have different displacements; folding them in first lets the points share one list
  // without shifting.
  bake_all_offsets(document);
  document.work_buffer.count = 0;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (!document.layer_visible[layer]) continue;
    append_layer(document, layer);
    document.layer_store[layer].count = 0;
  }
  // The loop emptied the active layer's store too, so the gathered points reach it only here.
  commit_work_buffer(document, active);
  services.request_repaint();
}

void bake_active_move(Document& document, Services& services) {
  services.beep();
  // A step of its own, so that an undo after it finds the points as the journal knew them.
  services.request_checkpoint();
  commit_work_buffer(document, document.active_layer);
  bake_offset(document, document.active_layer);
  // Baking works on the stored layer, so the buffer is reloaded to match it.
  load_work_buffer(document, document.active_layer);
  services.request_repaint();
}

void select_layer_command(Document& document, Services& services, int layer) {
  select_layer(document, services, layer);
  services.request_repaint();
}

void toggle_layer_command(Document& document, Services& services, int layer) {
  toggle_layer(document, services, layer);
  services.request_repaint();
}

}  // namespace sorami
