// The tracer on arbitrary pixels: the first two bytes give the width (the height follows from
// the size) and the threshold, the rest are grey levels; or a large picture tiled from them. Never
// a crash or a read past the pixels; every stroke point lies inside the image, and the strokes
// placed into a work buffer that is nearly full never pass its capacity.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/document.h"
#include "fuzz_check.h"
#include "pictures/picture_files.h"
#include "pictures/trace.h"

// Large pictures from small inputs: a first byte of 128 or more makes the next four bytes the
// width and height (up to this side each: larger would run a handful of inputs a minute) and the
// rest a tile repeated over the picture, as a small compressed file decodes to a big image.
constexpr int kMaxFuzzSide = 1024;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sorami;
  if (size < 3) return 0;
  int width = 0;
  int height = 0;
  std::size_t first = 2;
  int threshold = data[1] == 0 ? kOtsuThreshold : data[1];
  if (data[0] >= 128) {
    if (size < 6) return 0;
    width = 1 + ((data[1] << 8) | data[2]) % kMaxFuzzSide;
    height = 1 + ((data[3] << 8) | data[4]) % kMaxFuzzSide;
    first = 5;
    threshold = kOtsuThreshold;
  } else {
    width = 1 + data[0];
    height = static_cast<int>((size - 2) / static_cast<std::size_t>(width));
    if (height < 1) return 0;
  }
  const std::size_t tile = size - first;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = data[first + i % tile];
  const TracedLines traced = trace_line_art(pixels, width, height, threshold);
  for (const Stroke& stroke : traced.strokes) {
    SORAMI_FUZZ_CHECK(!stroke.empty());
    for (const Vec2 p : stroke) {
      SORAMI_FUZZ_CHECK(p.x >= 0.0 && p.x <= width && p.y >= 0.0 && p.y <= height);
    }
  }
  static const std::unique_ptr<Document> document = std::make_unique<Document>();
  document->work_buffer.count = kPointCapacity - static_cast<int>(size % 50);
  LoadedPicture picture;
  picture.strokes = traced.strokes;
  place_picture(*document, picture, true, 0.5);
  SORAMI_FUZZ_CHECK(document->work_buffer.count <= kPointCapacity);
  return 0;
}
