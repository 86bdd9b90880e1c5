// The single-layer reader on arbitrary bytes, as a load and then as an append onto whatever
// the work buffer holds from earlier inputs: never a crash, never a read past the input,
// never more points than the capacity, and a refused file changes only the origin marker.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>

#include "fuzz_check.h"
#include "memory_stream.h"
#include "shell/model.h"
#include "storage/drawing_files.h"

namespace {

sorami::Model& model() {
  static const std::unique_ptr<sorami::Model> the_model = sorami::make_model();
  return *the_model;
}

// The count field, when the input reaches it.
bool count_accepted(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return false;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(data[8 + i]) << (8 * i);
  const auto count = static_cast<std::int32_t>(bits);
  return count >= 1 && count <= sorami::kPointCapacity;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sorami;
  Model& m = model();
  Document& document = m.document;
  const int active = document.active_layer = static_cast<int>(size % kLayerCount);
  const bool accepted = count_accepted(data, size);

  for (const bool append : {false, true}) {
    const std::int32_t count_before = document.work_buffer.count;
    const Vec2 offset_before = document.layer_offset[active];
    m.journal.write_position = 7;
    m.journal.depth = 1;
    MemoryBuffer buffer(data, size);
    std::istream in(&buffer);
    if (append) {
      append_single_layer_file(document, m.journal, in);
    } else {
      load_single_layer_file(document, m.journal, in);
    }
    const PointList& work = document.work_buffer;
    SORAMI_FUZZ_CHECK(work.count >= 0 && work.count <= kPointCapacity);
    if (!accepted) {
      SORAMI_FUZZ_CHECK(work.count == count_before);
      SORAMI_FUZZ_CHECK(document.layer_offset[active] == offset_before);
      SORAMI_FUZZ_CHECK(m.journal.write_position == 7);
      continue;
    }
    SORAMI_FUZZ_CHECK(document.layer_store[active].count == work.count);
    const std::size_t whole = (size - 12) / kPointRecordBytes;
    if (append) {
      SORAMI_FUZZ_CHECK(work.count >= count_before);
      SORAMI_FUZZ_CHECK(static_cast<std::size_t>(work.count - count_before) <= whole);
      SORAMI_FUZZ_CHECK(document.layer_offset[active] == offset_before);
    } else {
      SORAMI_FUZZ_CHECK(static_cast<std::size_t>(work.count) <= whole);
      SORAMI_FUZZ_CHECK(document.layer_offset[active] == Vec2{});
      SORAMI_FUZZ_CHECK(m.journal.write_position == 0);
    }
  }
  return 0;
}
