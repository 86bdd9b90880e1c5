// Choosing, showing, merging and baking layers; the services mark the active and the shown
// layers for the menu.
#pragma once

#include "document/document.h"
#include "services/services.h"

namespace sorami {

void select_layer(Document& document, Services& services, int layer);
void toggle_layer(Document& document, Services& services, int layer);
void show_all_layers(Document& document, Services& services);
void hide_all_layers(Document& document, Services& services);
void invert_layers(Document& document, Services& services);
// The active layer receives the points of every visible layer in layer order.
void merge_visible_layers(Document& document, Services& services);
// Folds the active layer's displacement into its points; the picture stays where it is. An
// undo step of its own.
void bake_active_move(Document& document, Services& services);

// The commands that reach these operations: each ends with a repaint.
void select_layer_command(Document& document, Services& services, int layer);
void toggle_layer_command(Document& document, Services& services, int layer);

}  // namespace sorami
