/*
 * Wraps the layer operations of the document for the menu and the keys. Each command beeps,
 * changes the document and then brings the marks or the window up to date. Marks are set after the
 * change, because those for visibility are read back from the document. Merging and baking alter
 * points, so they request a checkpoint as well.
 */
#include "commands/layer_commands.h"

#include "commands/command_texts.h"
#include "commands/menu_marks.h"
#include "document/layers.h"
#include "platform/platform.h"

namespace sorami {
namespace {

void mark_every_visibility(const Document& document, Services& services) {
  for (int layer = 0; layer < kLayerCount; ++layer) {
    mark_layer_shown(services.platform, layer, document.layer_visible[layer] != 0);
  }
}

// The change runs between the beep and the marks; since it may affect any layer, all the marks are
// set anew.
template <typename Change>
void change_every_visibility(Document& document, Services& services, Change change) {
  services.beep();
  change(document);
  mark_every_visibility(document, services);
  services.request_repaint();
}

}  // namespace

void select_layer_command(Document& document, Services& services, int layer) {
  services.beep();
  select_layer(document, layer);
  mark_active_layer(services.platform, layer);
  services.request_repaint();
}

void toggle_layer_command(Document& document, Services& services, int layer) {
  services.beep();
  toggle_layer(document, layer);
  mark_layer_shown(services.platform, layer, document.layer_visible[layer] != 0);
  services.request_repaint();
}

void show_all_layers_command(Document& document, Services& services) {
  change_every_visibility(document, services, show_all_layers);
}

void hide_all_layers_command(Document& document, Services& services) {
  change_every_visibility(document, services, hide_all_layers);
}

void invert_layers_command(Document& document, Services& services) {
  change_every_visibility(document, services, invert_layers);
}

void merge_visible_layers_command(Document& document, Services& services) {
  services.beep();
  services.request_checkpoint();
  // The checkpoint is requested before the outcome is known, so a refused merge has asked for one
  // too. Only a merge that took place repaints; one that is too large is told by a second beep.
  switch (merge_visible_layers(document)) {
    case MergeOutcome::ActiveHidden:
      services.warn(kMergeTargetHiddenText);
      break;
    case MergeOutcome::TooLarge:
      services.beep();
      break;
    case MergeOutcome::Merged:
      services.request_repaint();
      break;
  }
}

void bake_active_move_command(Document& document, Services& services) {
  services.beep();
  // A step of its own, so that an undo after it finds the points as the journal knew them.
  services.request_checkpoint();
  bake_active_move(document);
  services.request_repaint();
}

}  // namespace sorami
