// Making written bytes durable: a save flushes its temporary file, renames it over the target
// and flushes the folder, so a crash at any moment leaves either the old file or the new one.
#pragma once

#include <filesystem>

namespace sorami::win32 {

// FlushFileBuffers on the file or folder at the path; false when it cannot be opened or
// flushed (Windows lets only some users flush a folder; NTFS journals its names anyway).
bool flush_to_disk(const std::filesystem::path& path);

}  // namespace sorami::win32
