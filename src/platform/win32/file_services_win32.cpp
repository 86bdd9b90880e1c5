#include "platform/win32/file_services_win32.h"

#include "platform/win32/cp932.h"
#include "platform/win32/flush_to_disk.h"
#include "platform/win32/pictures_wic.h"
#include "platform/win32/save_files.h"

namespace sorami::win32 {

bool FileServicesWin32::flush_to_disk(const std::filesystem::path& path) {
  return win32::flush_to_disk(path);
}

CreatedFile FileServicesWin32::create_unique_file(const std::filesystem::path& folder,
                                                  std::string_view prefix) {
  return win32::create_unique_file(folder, prefix);
}

std::error_code FileServicesWin32::replace_file(const std::filesystem::path& from,
                                                const std::filesystem::path& to) {
  return win32::replace_file(from, to);
}

std::string FileServicesWin32::cp932_to_utf8(std::string_view cp932) {
  return win32::cp932_to_utf8(cp932);
}

std::string FileServicesWin32::utf8_to_cp932(std::string_view utf8) {
  return win32::utf8_to_cp932(utf8);
}

DecodedImage FileServicesWin32::decode_image(std::span<const std::byte> file_bytes) {
  return win32::decode_image(file_bytes);
}

std::vector<std::byte> FileServicesWin32::encode_png(PixelView image) {
  return win32::encode_png(image);
}

XmlDocument FileServicesWin32::read_xml(std::span<const std::byte> file_bytes) {
  return win32::read_xml(file_bytes);
}

}  // namespace sorami::win32
