// The Windows program's files: FlushFileBuffers, code page 932, WIC and XmlLite. The window
// backend holds one; the command-line program makes one alone, without a window.
#pragma once

#include "platform/files.h"

namespace sorami::win32 {

class FileServicesWin32 final : public FileServices {
 public:
  bool flush_to_disk(const std::filesystem::path& path) override;
  CreatedFile create_unique_file(const std::filesystem::path& folder,
                                 std::string_view prefix) override;
  std::error_code replace_file(const std::filesystem::path& from,
                               const std::filesystem::path& to) override;
  std::string cp932_to_utf8(std::string_view cp932) override;
  std::string utf8_to_cp932(std::string_view utf8) override;
  DecodedImage decode_image(std::span<const std::byte> file_bytes) override;
  std::vector<std::byte> encode_png(PixelView image) override;
  XmlDocument read_xml(std::span<const std::byte> file_bytes) override;
};

}  // namespace sorami::win32
