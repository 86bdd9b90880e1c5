// The tracer on arbitrary pixels: the first two bytes give the width (the height follows from
// the size), the rest are grey levels. Never a crash or a read past the pixels; every stroke
// point lies inside the image, and the strokes placed into a work buffer that is nearly full
// never pass its capacity.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/document.h"
#include "fuzz_check.h"
#include "pictures/picture_files.h"
#include "pictures/trace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sorami;
  if (size < 3) return 0;
  const int width = 1 + data[0] % 128;
  const std::size_t count = size - 2;
  const int height = static_cast<int>(count / static_cast<std::size_t>(width));
  if (height < 1) return 0;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t grey = data[2 + i];
    pixels[i] = grey << 16 | grey << 8 | grey;
  }
  const int threshold = data[1] == 0 ? kOtsuThreshold : data[1];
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
