/*
 * Converts between UTF-8 text and paths through char8_t strings, so the bytes are never read in
 * the narrow code page.
 */
#include "storage/utf8_path.h"

namespace sorami {

std::filesystem::path path_from_utf8(std::string_view utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string utf8_of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

}  // namespace sorami
