/*
 * Tells a changed drawing from a saved one by hashing each layer as a file would hold it. The
 * prints and the copy for saving both read the active layer from the work buffer, so neither needs
 * a commit first. The caller takes the prints and passes them to note_saved, which stores them and
 * settles the changed flag.
 */
#include "document/saved_drawing.h"

#include <filesystem>

#include "document/saturate.h"

namespace sorami {
namespace {

// One step of a 64-bit mix (the finaliser of splitmix64) over the running print.
std::uint64_t mixed(std::uint64_t print, std::uint64_t value) {
  // The running print enters every step, so the order of the values counts, not just their sum.
  std::uint64_t z = print ^ (value + 0x9E3779B97F4A7C15ULL + (print << 6) + (print >> 2));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::uint64_t list_print(const PointList& list, Vec2 offset) {
  if (list.count <= 0) return 0;
  std::uint64_t print = mixed(0, static_cast<std::uint64_t>(list.count));
  for (int i = 0; i < list.count; ++i) {
    const PointRecord& p = list.records[i];
    // Cut after the offset is added: 10.2 moved by 0.5 still gives 10. The unsigned 32-bit form
    // keeps a negative y from spilling into the half that holds x.
    const auto x = static_cast<std::uint32_t>(saturate_to_int32(p.x + offset.x));
    const auto y = static_cast<std::uint32_t>(saturate_to_int32(p.y + offset.y));
    print = mixed(mixed(print, p.pen), std::uint64_t{x} << 32 | y);
  }
  // The empty layer alone prints as 0.
  return print == 0 ? 1 : print;
}

const PointList& layer_points(const Document& document, int layer) {
  return layer == document.active_layer ? document.work_buffer : document.layer_store[layer];
}

}  // namespace

LayerPrints layer_prints(const Document& document) {
  LayerPrints prints{};
  for (int layer = 0; layer < kLayerCount; ++layer) {
    prints[layer] = list_print(layer_points(document, layer), document.layer_offset[layer]);
  }
  return prints;
}

void layers_as_saved(const Document& document, std::array<PointList, kLayerCount>& to) {
  for (int layer = 0; layer < kLayerCount; ++layer) {
    PointList& list = to[layer];
    copy_list(layer_points(document, layer), list);
    const Vec2 offset = document.layer_offset[layer];
    for (int i = 0; i < list.count; ++i) {
      list.records[i].x += offset.x;
      list.records[i].y += offset.y;
    }
  }
}

std::string file_part(const SavedDrawing& saved) {
  // A char8_t string makes the path read the bytes as UTF-8, whatever the platform's narrow
  // encoding.
  const std::u8string name(reinterpret_cast<const char8_t*>(saved.name.data()), saved.name.size());
  const std::u8string part = std::filesystem::path(name).filename().u8string();
  return {reinterpret_cast<const char*>(part.data()), part.size()};
}

void note_saved(SavedDrawing& saved, const Document& document, const LayerPrints& now,
                SavedLayers layers) {
  if (layers == SavedLayers::All) {
    saved.saved = now;
  } else {
    saved.saved[document.active_layer] = now[document.active_layer];
  }
  // Compares all layers, so after saving only the active one, an unsaved edit in another still
  // counts.
  saved.changed = saved.saved != now;
}

}  // namespace sorami
