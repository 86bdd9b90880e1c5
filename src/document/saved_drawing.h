// Whether the drawing changed since it was last loaded or saved, and since it was last written
// to the autosave, known by each layer's print: a fingerprint of the layer as a drawing file
// holds it, its points with the offset folded in and cut to whole pixels. A change that a save
// would not write (a move by a fraction of a pixel, a bake) is no change.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "document/document.h"

namespace sorami {

// 0 for an empty layer, so that a drawing never loaded or saved starts as the empty one.
using LayerPrints = std::array<std::uint64_t, kLayerCount>;

// The active layer's points are the work buffer's, which its store may not have caught up with.
LayerPrints layer_prints(const Document& document);
// The layers as a drawing file holds them, from the same points, each offset folded in; the
// document is left as it is.
void layers_as_saved(const Document& document, std::array<PointList, kLayerCount>& to);

struct SavedDrawing {
  std::string name;                // UTF-8: the file last loaded or saved; empty for a new drawing
  LayerPrints saved{};             // as loaded or saved last
  bool autosave_kept = false;      // the autosave holds `autosaved`
  LayerPrints autosaved{};         // as written to the autosave last
  std::uint64_t autosaved_ms = 0;  // when it was last written or tried, on the platform's clock
  // Whether the prints of the drawing, last taken at the end of a message, differ from the
  // saved ones: what the status line shows.
  bool changed = false;
};

// The last part of the drawing's name, as the user reads it: "sample.srm"; empty for a new one.
std::string file_part(const SavedDrawing& saved);

// A ".srm" holds every layer; a ".dat" only the active one, so the others keep the prints they
// had and stay changed if they were.
enum class SavedLayers { All, Active };

void note_saved(SavedDrawing& saved, const Document& document, const LayerPrints& now,
                SavedLayers layers);

}  // namespace sorami
