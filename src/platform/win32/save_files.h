// The files a save makes: a temporary file created exclusively under a fresh name beside the
// target, and the rename that puts it in the target's place.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/files.h"

namespace sorami::win32 {

// CreateFileW with CREATE_NEW under the prefix and six random letters, tried again under
// another name while the name is taken; CREATE_NEW fails on any existing name, a link's too.
CreatedFile create_unique_file(const std::filesystem::path& folder, std::string_view prefix);

// MoveFileExW replacing the target, written through before it returns.
std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace sorami::win32
