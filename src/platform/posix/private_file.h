// A small file only its owner may read, such as a permission the desktop handed out: written
// whole under a fresh name with mode 0600 and renamed into place, so no other user ever sees
// its text and a link planted under its name is replaced, never followed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorami::posix {

// Its text; nothing when it is missing, not a regular file of ours, readable by others, or
// larger than a few kilobytes.
std::optional<std::string> read_private_file(const std::filesystem::path& path);
// False when the system refused; the old file then stays as it was.
bool write_private_file(const std::filesystem::path& path, std::string_view text);

}  // namespace sorami::posix
