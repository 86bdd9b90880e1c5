// Pictures on Windows: images through the Windows Imaging Component (WIC), photographs turned
// upright as their EXIF orientation says; XML through XmlLite, a DOCTYPE that declares entities
// refused, so no entity of a document is ever expanded, and a compressed document (.svgz)
// inflated first (gzip/gunzip.h). Both are system DLLs; XmlLite is loaded when first needed.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/files.h"
#include "platform/ground.h"

namespace sorami::win32 {

DecodedImage decode_image(std::span<const std::byte> file_bytes);
std::vector<std::byte> encode_png(PixelView image);
XmlDocument read_xml(std::span<const std::byte> file_bytes);

}  // namespace sorami::win32
