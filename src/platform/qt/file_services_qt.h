// The Linux program's files: posix saves and text encoding, Qt's image codecs, XML through
// pugixml. The desktop backend holds one; the command line makes one alone, with no display,
// no X connection and no application object.
#pragma once

#include "platform/files.h"
#include "platform/posix/cp932.h"

namespace sorami::qt {

class FileServicesQt final : public FileServices {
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

 private:
  posix::Cp932Converter cp932_;
};

}  // namespace sorami::qt
