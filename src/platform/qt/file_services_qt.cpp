/*
 * Hands each file service to a free function of the posix or qt namespace, except the two text
 * conversions, which go through the member converter cp932_. No method depends on an earlier call
 * of another.
 */
#include "platform/qt/file_services_qt.h"

#include "platform/posix/flush_to_disk.h"
#include "platform/posix/save_files.h"
#include "platform/posix/xml_reader.h"
#include "platform/qt/image_codec.h"

namespace sorami::qt {

// The posix:: qualifier matters here and below: inside the class the bare name finds this method
// first, so the call would recurse without end.
bool FileServicesQt::flush_to_disk(const std::filesystem::path& path) {
  return posix::flush_to_disk(path);
}

CreatedFile FileServicesQt::create_unique_file(const std::filesystem::path& folder,
                                               std::string_view prefix) {
  return posix::create_unique_file(folder, prefix);
}

std::error_code FileServicesQt::replace_file(const std::filesystem::path& from,
                                             const std::filesystem::path& to) {
  return posix::replace_file(from, to);
}

std::string FileServicesQt::cp932_to_utf8(std::string_view cp932) {
  return cp932_.to_utf8(cp932);
}

std::string FileServicesQt::utf8_to_cp932(std::string_view utf8) {
  return cp932_.from_utf8(utf8);
}

// Qualified for the same reason, although the function called lives in this very namespace.
DecodedImage FileServicesQt::decode_image(std::span<const std::byte> file_bytes) {
  return qt::decode_image(file_bytes);
}

std::vector<std::byte> FileServicesQt::encode_png(PixelView image) {
  return qt::encode_png(image);
}

XmlDocument FileServicesQt::read_xml(std::span<const std::byte> file_bytes) {
  return posix::read_xml(file_bytes);
}

}  // namespace sorami::qt
