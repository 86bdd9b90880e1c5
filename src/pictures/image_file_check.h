// Whether an image file holds what its own structure claims: a PNG reaches its end chunk, a
// JPEG its end marker, a GIF its trailer, an uncompressed BMP every row its header counts.
// Decoders fill what is missing with black and call it a picture; tracing that would draw the
// edge of the missing part.
#pragma once

#include <cstddef>
#include <span>

namespace sorami {

// False for a file cut short or whose header claims more than it holds; true for complete
// files and for formats it does not know (their decoders judge them).
bool image_file_complete(std::span<const std::byte> file);

}  // namespace sorami
