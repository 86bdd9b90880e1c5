// Saving a file so that a failed or interrupted save never destroys the previous one: the
// contents go to a temporary file beside the target, are flushed to the disk, and only then is
// the temporary file renamed over the target.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "storage/regular_file.h"

namespace sorami {

enum class SaveResult {
  Saved,
  NotCreated,  // no file could be created, even after creating the missing folders
  NotWritten,  // writing, flushing or renaming failed; the old file is as it was
};

struct SaveOutcome {
  SaveResult result = SaveResult::Saved;
  std::string reason;  // why it failed, in the system's words where it gave them (UTF-8)
  bool saved() const { return result == SaveResult::Saved; }
};

// Fills the temporary file; a stream left failed counts as a failed write.
using FileWriter = std::function<void(std::ostream& out)>;

// Said of a link to a name that does not exist; a target that exists but is not a regular file
// is refused with kNotAFileReason.
inline constexpr ShownText kBrokenLinkReason{"リンクの先がありません", "the link leads nowhere"};

// A reason of a read or a save in the language: the files' own reasons are kept as their
// Japanese and said in either; the system's words stay as the system gave them.
std::string reason_in(std::string_view reason, Language language);

// An existing target must be a regular file after following links, and one the user may
// write; anything else (a folder, a device, a pipe, a link that leads nowhere, a read-only
// file) counts as a file that cannot be created, and nothing is opened before that is known.
// A link to a regular file is saved through to that file, and the old file's permissions carry
// over to the new one. The temporary file gets a name of its own in the target's folder,
// created exclusively, and is removed whenever the save fails. When it cannot be created, the
// missing folders of the path are made, from the deepest missing one toward the file: the path
// is cut at its last separator and that folder created; when that fails the cut moves one
// separator toward the start; when it succeeds, creating the file starts over.
SaveOutcome save_file(FileServices& files, const std::filesystem::path& target,
                      const FileWriter& write);

// What the user is told when a file cannot be written: "death", as ever, and on a second line
// the file and the reason; a box without owner, with the platform's own caption.
inline constexpr std::string_view kDeathMessage = "death";
std::string save_failure_text(const std::filesystem::path& target, const SaveOutcome& outcome,
                              Language language);
void show_save_failure(Dialogs& dialogs, const std::filesystem::path& target,
                       const SaveOutcome& outcome, Language language);

// The temporary files of a save of the target begin with this name, in the target's folder.
std::string temporary_prefix(const std::filesystem::path& target);

}  // namespace sorami
