// Paths and the program's texts: names are UTF-8 in the code, in the dialogs and in the
// messages on every system, whatever the narrow code page; a path is made from them and said in
// them here only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sorami {

std::filesystem::path path_from_utf8(std::string_view utf8);
// The path in UTF-8 with the system's own separators.
std::string utf8_of(const std::filesystem::path& path);

}  // namespace sorami
