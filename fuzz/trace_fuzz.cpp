// The tracer on picture files as users have them, and on raw pixels. A PNG, JPEG, GIF or BMP
// (known by its first bytes) goes the window's whole way: the check for a file cut short, the
// desktop's decoder with its size limits, the trace with its bounded memory and its stop for
// noise, the fit to the frame. Its header may claim a picture up to the limits with a tiny
// compressed body (the seeds made by fuzz/make_trace_seeds.py), and the mutator mends a PNG's
// checksums after each change, so that a changed size or depth is decoded, not refused.
// Otherwise the first two bytes give the width (the height follows from the size) and the
// threshold, the rest are grey levels; or a large picture is tiled from them. Never a crash or
// a read past the pixels; every stroke lies inside the image or the frame, and the strokes
// placed into a work buffer that is nearly full never pass its capacity. A long run may keep
// to small pictures (SORAMI_TRACE_FUZZ_SIDE=256): a file whose header claims more on a side,
// or a raw picture larger, is passed over (so is a decoded picture larger), so that it tries a
// hundred times more inputs.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "document/document.h"
#include "fuzz_check.h"
#include "geometry/canvas_layout.h"
#include "pictures/picture_files.h"
#include "pictures/trace.h"
#include "platform/qt/file_services_qt.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

using namespace sorami;

// Large pictures from small raw inputs: a first byte of 128 or more makes the next four bytes
// the width and height (up to this side each) and the rest a tile repeated over the picture.
constexpr int kMaxFuzzSide = 1024;

int side_limit() {
  static const int limit = [] {
    const char* value = std::getenv("SORAMI_TRACE_FUZZ_SIDE");
    const int side = value != nullptr ? std::atoi(value) : 0;
    return side > 0 ? std::min(side, kMaxImageSide) : kMaxImageSide;
  }();
  return limit;
}

unsigned big_endian(const std::uint8_t* at, int bytes) {
  unsigned value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | at[i];
  return value;
}

unsigned little_endian(const std::uint8_t* at, int bytes) {
  unsigned value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

// The larger side of a GIF's logical screen and of every frame's far corner: a frame may
// reach past a screen of 0 x 0, and the decoder makes its picture as large.
unsigned gif_side(const std::uint8_t* data, std::size_t size) {
  unsigned side = std::max(little_endian(data + 6, 2), little_endian(data + 8, 2));
  const auto colour_table = [](std::uint8_t flags) {
    return (flags & 0x80) != 0 ? std::size_t{3} << ((flags & 7) + 1) : 0;
  };
  const auto skip_blocks = [&](std::size_t at) {
    while (at < size && data[at] != 0) at += 1u + data[at];
    return at + 1;
  };
  std::size_t at = 13 + colour_table(data[10]);
  while (at < size) {
    if (data[at] == 0x21) {
      at = skip_blocks(at + 2);
    } else if (data[at] == 0x2C && at + 10 <= size) {
      side = std::max({side, little_endian(data + at + 1, 2) + little_endian(data + at + 5, 2),
                       little_endian(data + at + 3, 2) + little_endian(data + at + 7, 2)});
      at = skip_blocks(at + 11 + colour_table(data[at + 9]));
    } else {
      break;
    }
  }
  return side;
}

// The larger side a picture file's header claims, when it can be read before decoding: a
// PNG's IHDR, a GIF's screen and frames, a BMP's info header, a JPEG's first frame header.
std::optional<unsigned> claimed_side(const std::uint8_t* data, std::size_t size) {
  if (data[0] == 0x89 && size >= 24)
    return std::max(big_endian(data + 16, 4), big_endian(data + 20, 4));
  if (data[0] == 'G' && size >= 13) return gif_side(data, size);
  if (data[0] == 'B' && size >= 26) {
    if (little_endian(data + 14, 4) == 12)
      return std::max(little_endian(data + 18, 2), little_endian(data + 20, 2));
    const auto height = static_cast<std::int32_t>(little_endian(data + 22, 4));
    const unsigned rows =
        height < 0 ? 0u - static_cast<unsigned>(height) : static_cast<unsigned>(height);
    return std::max(little_endian(data + 18, 4), rows);
  }
  for (std::size_t at = 2; at + 9 <= size && data[at] == 0xFF;) {
    const std::uint8_t marker = data[at + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return std::max(big_endian(data + at + 5, 2), big_endian(data + at + 7, 2));
    at += 2 + big_endian(data + at + 2, 2);
  }
  return std::nullopt;
}

bool is_picture_file(const std::uint8_t* data, std::size_t size) {
  const auto starts = [&](const char* magic, std::size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
  };
  return starts("\x89PNG", 4) || starts("\xFF\xD8", 2) || starts("GIF8", 4) || starts("BM", 2);
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Every whole chunk's CRC written again over its type and data.
void mend_png_checksums(std::uint8_t* data, std::size_t size) {
  if (size < 8 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0) return;
  std::size_t at = 8;
  while (at + 12 <= size) {
    const std::uint64_t length =
        (std::uint64_t{data[at]} << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
    if (at + 12 + length > size) return;
    const std::uint32_t crc = crc32(data + at + 4, 4 + static_cast<std::size_t>(length));
    std::uint8_t* out = data + at + 8 + length;
    out[0] = static_cast<std::uint8_t>(crc >> 24);
    out[1] = static_cast<std::uint8_t>(crc >> 16);
    out[2] = static_cast<std::uint8_t>(crc >> 8);
    out[3] = static_cast<std::uint8_t>(crc);
    at += 12 + static_cast<std::size_t>(length);
  }
}

void place_nearly_full(const std::vector<Stroke>& strokes, std::size_t size) {
  static const std::unique_ptr<Document> document = std::make_unique<Document>();
  document->work_buffer.count = kPointCapacity - static_cast<int>(size % 50);
  LoadedPicture picture;
  picture.strokes = strokes;
  place_picture(*document, picture, true, 0.5);
  SORAMI_FUZZ_CHECK(document->work_buffer.count <= kPointCapacity);
}

void trace_file(const std::uint8_t* data, std::size_t size) {
  if (side_limit() < kMaxImageSide) {
    const std::optional<unsigned> side = claimed_side(data, size);
    if (!side || *side > static_cast<unsigned>(side_limit())) return;
  }
  static qt::FileServicesQt services;
  const ReadImage read =
      read_image(services, std::span(reinterpret_cast<const std::byte*>(data), size));
  if (read.problem != PictureProblem::None) return;
  // A GIF's frames may claim more than its logical screen.
  if (std::max(read.image.width, read.image.height) > side_limit()) return;
  const Rect frame = canvas_layout(800, 428, false).frame;
  const LoadedPicture picture = trace_decoded(read.image, frame, kOtsuThreshold);
  SORAMI_FUZZ_CHECK(picture.problem == PictureProblem::None || picture.strokes.empty());
  for (const Stroke& stroke : picture.strokes) {
    SORAMI_FUZZ_CHECK(!stroke.empty());
    for (const Vec2 p : stroke) {
      SORAMI_FUZZ_CHECK(p.x >= frame.left - 0.01 && p.x <= frame.right + 0.01 &&
                        p.y >= frame.top - 0.01 && p.y <= frame.bottom + 0.01);
    }
  }
  place_nearly_full(picture.strokes, size);
}

void trace_pixels(const std::uint8_t* data, std::size_t size) {
  int width = 0;
  int height = 0;
  std::size_t first = 2;
  int threshold = data[1] == 0 ? kOtsuThreshold : data[1];
  if (data[0] >= 128) {
    if (size < 6) return;
    const int side = std::min(kMaxFuzzSide, side_limit());
    width = 1 + ((data[1] << 8) | data[2]) % side;
    height = 1 + ((data[3] << 8) | data[4]) % side;
    first = 5;
    threshold = kOtsuThreshold;
  } else {
    width = 1 + data[0];
    height = static_cast<int>((size - 2) / static_cast<std::size_t>(width));
    if (height < 1 || height > side_limit()) return;
  }
  const std::size_t tile = size - first;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = data[first + i % tile];
  const TracedLines traced = trace_line_art(pixels, width, height, threshold);
  SORAMI_FUZZ_CHECK(!traced.noise || traced.strokes.empty());
  for (const Stroke& stroke : traced.strokes) {
    SORAMI_FUZZ_CHECK(!stroke.empty());
    for (const Vec2 p : stroke) {
      SORAMI_FUZZ_CHECK(p.x >= 0.0 && p.x <= width && p.y >= 0.0 && p.y <= height);
    }
  }
  place_nearly_full(traced.strokes, size);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned /*seed*/) {
  size = LLVMFuzzerMutate(data, size, max_size);
  mend_png_checksums(data, size);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  if (is_picture_file(data, size)) {
    trace_file(data, size);
  } else {
    trace_pixels(data, size);
  }
  return 0;
}
