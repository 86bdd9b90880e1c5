// Saving a file so that a failed or interrupted save never destroys the previous one: the
// contents go to a temporary file beside the target, are flushed to the disk, and only then is
// the temporary file renamed over the target.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>

#include "platform/platform.h"

namespace sorami {

enum class SaveResult {
  Saved,
  NotCreated,  // no file could be created, even after creating the missing folders
  NotWritten,  // writing, flushing or renaming failed; the old file is as it was
};

// Fills the temporary file; a stream left failed counts as a failed write.
using FileWriter = std::function<void(std::ostream& out)>;

// A target that exists but cannot be opened for writing (read-only, a folder) counts as one
// that cannot be created, as it would on Windows. When the file cannot be created, the missing
// folders of its path are made, from the deepest missing one toward the file: the path is cut
// at its last separator and that folder created; when that fails the cut moves one separator
// toward the start; when it succeeds, creating the file starts over. A symbolic link is saved
// through, and the old file's permissions carry over to the new one.
SaveResult save_file(FileServices& platform, const std::filesystem::path& target,
                     const FileWriter& write);

// What the user is told when a file cannot be written: a box without owner, with the
// platform's own caption.
inline constexpr std::string_view kDeathMessage = "death";
void show_death_message(Platform& platform);

// The temporary file a save of the target writes first.
std::filesystem::path temporary_path(const std::filesystem::path& target);

}  // namespace sorami
