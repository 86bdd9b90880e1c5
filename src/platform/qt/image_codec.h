// Images through Qt's own decoders and encoder (QImageReader, QImageWriter). They need no
// application object and no display, so the command line uses them as the window does.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/files.h"
#include "platform/ground.h"

namespace sorami::qt {

// The header is read first: a picture above the size limits is refused before its pixels are
// decoded, and Qt's own allocation limit stays in force behind that.
DecodedImage decode_image(std::span<const std::byte> file_bytes);
std::vector<std::byte> encode_png(PixelView image);

}  // namespace sorami::qt
