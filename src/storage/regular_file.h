// Reading the files the program opens (the beep, the settings files, drawings): only a regular
// file, after following links, is ever opened. A folder, a device or a pipe reads as a missing
// file does, so nothing hangs on a pipe, and no read error escapes as an exception.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shown_text.h"

namespace sorami {

// Said of an existing name that is not a regular file.
inline constexpr ShownText kNotAFileReason{"通常のファイルではありません",
                                           "it is not a regular file"};

// Opens the file for reading when it is a regular file; otherwise the reason (the system's
// words for a missing or unreadable file, or kNotAFileReason's Japanese: see reason_in), with
// the stream left closed.
std::string open_regular_file(const std::filesystem::path& path, std::ifstream& in);

// The whole file when it is a regular file of at most max_bytes; nothing otherwise.
std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::uintmax_t max_bytes);

}  // namespace sorami
