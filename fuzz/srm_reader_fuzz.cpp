// The drawing-file reader on arbitrary bytes: it must never crash, read past the input or
// leave a layer holding more than the capacity, a file too short for its first count must
// change nothing, and what it read must survive a save and a second load unchanged. One model
// serves every input, as one program serves every load.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <sstream>

#include "fuzz_check.h"
#include "memory_stream.h"
#include "shell/model.h"
#include "storage/drawing_files.h"

namespace {

sorami::Model& model() {
  static const std::unique_ptr<sorami::Model> the_model = sorami::make_model();
  return *the_model;
}

// The layers as a second load must give them back.
std::unique_ptr<std::array<sorami::PointList, sorami::kLayerCount>>& first_load() {
  static auto layers = std::make_unique<std::array<sorami::PointList, sorami::kLayerCount>>();
  return layers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sorami;
  Model& m = model();
  Document& document = m.document;
  document.active_layer = static_cast<int>(size % kLayerCount);
  m.journal.write_position = 7;

  MemoryBuffer buffer(data, size);
  std::istream in(&buffer);
  auto& layers = *first_load();
  if (!load_drawing_file(document, m.journal, in)) {
    // Too short for the first block's count: refused, and nothing changed.
    SORAMI_FUZZ_CHECK(size < 8);
    SORAMI_FUZZ_CHECK(m.journal.write_position == 7);
    for (int layer = 0; layer < kLayerCount; ++layer)
      SORAMI_FUZZ_CHECK(document.layer_store[layer].count == layers[layer].count);
    return 0;
  }
  SORAMI_FUZZ_CHECK(size >= 8);

  for (int layer = 0; layer < kLayerCount; ++layer) {
    const PointList& list = document.layer_store[layer];
    SORAMI_FUZZ_CHECK(list.count >= 0 && list.count <= kPointCapacity);
    SORAMI_FUZZ_CHECK(document.layer_offset[layer] == Vec2{});
    copy_list(list, layers[layer]);
  }
  SORAMI_FUZZ_CHECK(document.work_buffer.count ==
                    document.layer_store[document.active_layer].count);
  SORAMI_FUZZ_CHECK(document.origin_marker == kDrawingFileOrigin);
  SORAMI_FUZZ_CHECK(m.journal.write_position == 0 && m.journal.depth == 0);

  std::ostringstream out;
  write_drawing_file(out, document.layer_store);
  std::istringstream again(out.str());
  SORAMI_FUZZ_CHECK(load_drawing_file(document, m.journal, again));
  for (int layer = 0; layer < kLayerCount; ++layer) {
    const PointList& list = document.layer_store[layer];
    SORAMI_FUZZ_CHECK(list.count == layers[layer].count);
    for (int i = 0; i < list.count; ++i)
      SORAMI_FUZZ_CHECK(list.records[i] == layers[layer].records[i]);
  }
  return 0;
}
