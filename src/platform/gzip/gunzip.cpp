/*
 * Recognises gzip data by its first two bytes and unpacks it in pieces of up to 1 MiB, so memory
 * grows with what is really unpacked.
 */
#include "platform/gzip/gunzip.h"

#include <zlib.h>

#include <algorithm>

namespace sorami::gzip {

bool is_gzip(std::span<const std::byte> bytes) {
  return bytes.size() >= 2 && bytes[0] == std::byte{0x1F} && bytes[1] == std::byte{0x8B};
}

std::optional<std::vector<std::byte>> inflate_gzip(std::span<const std::byte> bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  std::vector<std::byte> out;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 0xFFFFFFFFu));
  int status = Z_OK;
  while (status == Z_OK) {
    const std::size_t done = out.size();
    // The status is still Z_OK here, so a stream that fills the limit without ending gives
    // nothing.
    if (done >= kMaxInflatedBytes) break;
    const std::size_t piece = std::min<std::size_t>(kMaxInflatedBytes - done, 1u << 20);
    out.resize(done + piece);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + done);
    stream.avail_out = static_cast<uInt>(piece);
    status = inflate(&stream, Z_NO_FLUSH);
    // Drops the unwritten tail: a piece of 1048576 with 1000 left over keeps 1047576.
    out.resize(done + piece - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace sorami::gzip
