// Choosing, showing, merging and baking layers.
#pragma once

#include "document/document.h"

namespace sorami {

// Commits the work buffer to the active layer, then makes the layer active and loads it.
void select_layer(Document& document, int layer);
void toggle_layer(Document& document, int layer);
void show_all_layers(Document& document);
void hide_all_layers(Document& document);
void invert_layers(Document& document);

enum class MergeOutcome {
  Merged,
  ActiveHidden,  // nothing changed
  TooLarge,      // the work buffer was committed; nothing else changed
};
// The active layer receives the points of every visible layer in layer order, their offsets
// baked; the other merged layers are emptied. The merged layers would lose what did not fit, so
// a result beyond the capacity is refused.
MergeOutcome merge_visible_layers(Document& document);
// Folds the active layer's displacement into its points; the picture stays where it is.
void bake_active_move(Document& document);

}  // namespace sorami
