/*
 * Tells whether an image file has been cut short, without decoding its pixels. The leading bytes
 * choose one of four checks. PNG, JPEG and GIF are walked from block to block by their stored
 * lengths until the end mark, while for BMP the needed size is computed from the header. Data in
 * other formats, and BMP data whose size cannot be foretold, counts as complete, so true does not
 * mean that the image will decode.
 */
#include "pictures/image_file_check.h"

#include <cstdint>
#include <cstdlib>

namespace sorami {
namespace {

// A view of the file with readers for both byte orders. The readers do no bounds check, so each
// caller compares against size() first. The bytes are not copied and must outlive the object.
class Bytes {
 public:
  explicit Bytes(std::span<const std::byte> file) : file_(file) {}
  std::size_t size() const { return file_.size(); }
  unsigned at(std::size_t i) const { return std::to_integer<unsigned>(file_[i]); }
  bool starts_with(const char* magic, std::size_t length) const {
    if (size() < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
      // The cast matters for bytes such as 0x89: where char is signed it would be negative and
      // never equal the unsigned value from at().
      if (at(i) != static_cast<unsigned char>(magic[i])) return false;
    }
    return true;
  }
  std::uint32_t big32(std::size_t i) const {
    return (at(i) << 24) | (at(i + 1) << 16) | (at(i + 2) << 8) | at(i + 3);
  }
  std::uint32_t big16(std::size_t i) const { return (at(i) << 8) | at(i + 1); }
  std::uint32_t little32(std::size_t i) const {
    return at(i) | (at(i + 1) << 8) | (at(i + 2) << 16) | (at(i + 3) << 24);
  }
  std::uint32_t little16(std::size_t i) const { return at(i) | (at(i + 1) << 8); }

 private:
  std::span<const std::byte> file_;
};

// Starts after the 8-byte signature. A chunk is 12 bytes (length, type and checksum) plus its
// data, so a first chunk with 13 bytes of data runs from 8 to 33. The checksums are not compared.
bool png_complete(const Bytes& b) {
  std::size_t at = 8;
  while (at + 12 <= b.size()) {
    // Added in 64 bits, so a huge stored length cannot wrap round to a small end where size_t has
    // 32 bits.
    const std::uint64_t end = at + 12 + static_cast<std::uint64_t>(b.big32(at));
    if (end > b.size()) return false;
    if (b.at(at + 4) == 'I' && b.at(at + 5) == 'E' && b.at(at + 6) == 'N' && b.at(at + 7) == 'D')
      return true;
    at = static_cast<std::size_t>(end);
  }
  return false;
}

bool jpeg_complete(const Bytes& b) {
  std::size_t at = 2;
  while (at + 2 <= b.size()) {
    if (b.at(at) != 0xFF) return false;
    const unsigned marker = b.at(at + 1);
    if (marker == 0xFF) {  // fill
      ++at;
      continue;
    }
    if (marker == 0xD9) return true;
    // These markers stand alone with no length after them, so reading one would take the following
    // bytes for a size.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (at + 4 > b.size()) return false;
    // The stored length counts its own two bytes but not the marker: at 2 with length 16 the next
    // marker is at 20.
    const std::size_t end = at + 2 + b.big16(at + 2);
    if (end > b.size()) return false;
    if (marker == 0xDA) {
      // The entropy-coded data: its bytes FF are followed by 00 or a restart marker; any other
      // marker ends it (the next scan's tables, or the end).
      at = end;
      while (at + 1 < b.size() && !(b.at(at) == 0xFF && b.at(at + 1) != 0 &&
                                    (b.at(at + 1) < 0xD0 || b.at(at + 1) > 0xD7)))
        ++at;
      // The data ran out before another marker, so the file is cut short.
      if (at + 1 >= b.size()) return false;
      continue;
    }
    at = end;
  }
  return false;
}

// Sub-blocks from the given place up to and past their empty terminator; 0 when cut short.
std::size_t after_sub_blocks(const Bytes& b, std::size_t at) {
  // Each block is a length byte and that many bytes. From 20, the bytes 3, a, b, c, 0 lead to 24
  // and then 25. A real result is at least 1, which leaves 0 free to mean failure.
  while (at < b.size()) {
    const unsigned length = b.at(at);
    at += 1 + length;
    if (length == 0) return at;
  }
  return 0;
}

bool gif_complete(const Bytes& b) {
  if (b.size() < 13) return false;
  const unsigned flags = b.at(10);
  // The signature and screen descriptor take 13 bytes. If the top flag bit is set, a colour table
  // of 3-byte entries follows: low bits 7 give 3 << 8 = 768 bytes, so the blocks start at 781.
  std::size_t at = 13 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0);
  bool image = false;
  while (at < b.size()) {
    const unsigned kind = b.at(at);
    if (kind == 0x3B) return true;
    if (kind == 0x21) {
      // Skips the introducer and the label; the rest of an extension is sub-blocks.
      at = after_sub_blocks(b, at + 2);
    } else if (kind == 0x2C) {
      if (at + 11 > b.size()) return false;
      const unsigned local = b.at(at + 9);
      at += 10 + ((local & 0x80) ? 3u << ((local & 7) + 1) : 0) + 1;  // and the code size
      at = at <= b.size() ? after_sub_blocks(b, at) : 0;
      // Set only once a picture's data has reached its terminator, since a file without a trailer
      // passes on the strength of this.
      image = image || at != 0;
    } else {
      return image;  // bytes after the pictures, and no trailer: what is there is whole
    }
    if (at == 0) return false;
  }
  // The file ended exactly after a block: without a trailer it counts as whole only if it held a
  // complete picture.
  return image && at == b.size();
}

bool bmp_complete(const Bytes& b) {
  if (b.size() < 26) return false;
  const std::uint32_t offset = b.little32(10);
  const std::uint32_t header = b.little32(14);
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bits = 0;
  std::uint32_t compression = 0;
  // The 12-byte header stores width and height as unsigned 16-bit numbers and has no compression
  // field, so compression stays 0.
  if (header == 12) {
    width = b.little16(18);
    height = b.little16(20);
    bits = b.little16(24);
  } else {
    if (b.size() < 34) return false;
    width = static_cast<std::int32_t>(b.little32(18));
    // Read as signed because a negative height marks rows stored from the top down; the row count
    // below drops the sign.
    height = static_cast<std::int32_t>(b.little32(22));
    bits = b.little16(28);
    compression = b.little32(30);
  }
  // Run-length and embedded JPEG or PNG data say nothing of their size up front.
  if (compression != 0 && compression != 3 && compression != 6) return true;
  const std::int64_t rows = std::llabs(height);
  if (width <= 0 || rows == 0) return true;  // the decoder refuses it
  // Rows are padded to 4 bytes, but the last one is not required to have its padding. Width 5 at
  // 24 bits gives a stride of 16 and a last row of 15, so 3 rows from offset 54 need 54 + 32 + 15
  // = 101 bytes.
  const std::int64_t stride = (width * bits + 31) / 32 * 4;
  const std::int64_t last_row = (width * bits + 7) / 8;
  return static_cast<std::int64_t>(offset) + stride * (rows - 1) + last_row <=
         static_cast<std::int64_t>(b.size());
}

}  // namespace

bool image_file_complete(std::span<const std::byte> file) {
  const Bytes b(file);
  if (b.starts_with("\x89PNG\r\n\x1a\n", 8)) return png_complete(b);
  if (b.starts_with("\xFF\xD8", 2)) return jpeg_complete(b);
  if (b.starts_with("GIF87a", 6) || b.starts_with("GIF89a", 6)) return gif_complete(b);
  if (b.starts_with("BM", 2)) return bmp_complete(b);
  // An unknown signature is no evidence of a cut, so the answer is left to whatever decodes the
  // file.
  return true;
}

}  // namespace sorami
