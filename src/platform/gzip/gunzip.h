// Compressed documents (.svgz) for every backend's XML reader: a gzip stream inflated with
// zlib, within the limit a plain document has.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace sorami::gzip {

// What a compressed document may inflate to: as much as a plain one may hold, so that a small
// file cannot unpack into all the memory there is.
inline constexpr std::size_t kMaxInflatedBytes = 64u << 20;

// Whether the bytes start as a gzip stream does.
bool is_gzip(std::span<const std::byte> bytes);

// The gzip stream's contents, or nothing when it is broken, cut short or inflates past the
// limit.
std::optional<std::vector<std::byte>> inflate_gzip(std::span<const std::byte> bytes);

}  // namespace sorami::gzip
