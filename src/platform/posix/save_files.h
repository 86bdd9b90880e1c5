// The files a save makes: a temporary file created exclusively under a fresh name beside the
// target, and the rename that puts it in the target's place.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/files.h"

namespace sorami::posix {

// open with O_CREAT | O_EXCL | O_NOFOLLOW under the prefix and six random letters, tried
// again under another name while the name is taken; the mode is 0666 less the umask, as for
// any new file.
CreatedFile create_unique_file(const std::filesystem::path& folder, std::string_view prefix);

// rename(2): atomic over an existing file of the same file system.
std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace sorami::posix
