#include "storage/file_save.h"

#include <fstream>
#include <system_error>

namespace sorami {
namespace {

// Opening an existing file for appending changes neither its bytes nor its time, and fails
// where the user may not write it.
bool target_writable(const std::filesystem::path& target) {
  std::error_code error;
  const auto status = std::filesystem::status(target, error);
  if (!std::filesystem::exists(status)) return true;
  if (std::filesystem::is_directory(status)) return false;
  const std::ofstream probe(target, std::ios::binary | std::ios::app);
  return probe.is_open();
}

bool try_create(const std::filesystem::path& target, const std::filesystem::path& temporary,
                std::ofstream& out) {
  if (!target_writable(target)) return false;
  out.open(temporary, std::ios::binary | std::ios::trunc);
  return out.is_open();
}

bool create_with_folders(const std::filesystem::path& target,
                         const std::filesystem::path& temporary, std::ofstream& out) {
  if (try_create(target, temporary, out)) return true;
  using String = std::filesystem::path::string_type;
  const String& whole = target.native();
  for (;;) {
    String folder = whole;
    bool created = false;
    while (!created) {
      const auto cut = folder.rfind(std::filesystem::path::preferred_separator);
      if (cut == String::npos) return false;
      folder.resize(cut);
      std::error_code error;
      created = std::filesystem::create_directory(std::filesystem::path(folder), error);
    }
    if (try_create(target, temporary, out)) return true;
  }
}

std::filesystem::path resolved(const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  const auto through = std::filesystem::weakly_canonical(target, error);
  return error ? target : through;
}

void keep_permissions(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  const auto status = std::filesystem::status(from, error);
  if (std::filesystem::exists(status))
    std::filesystem::permissions(to, status.permissions(), error);
}

}  // namespace

void show_death_message(Platform& platform) {
  platform.message_box(
      {MessageBoxOwner::None, kDeathMessage, {}, MessageBoxButtons::Ok, MessageBoxIcon::None});
}

std::filesystem::path temporary_path(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  return temporary;
}

SaveResult save_file(FileServices& platform, const std::filesystem::path& target,
                     const FileWriter& write) {
  const std::filesystem::path file = resolved(target);
  const std::filesystem::path temporary = temporary_path(file);
  std::ofstream out;
  if (!create_with_folders(file, temporary, out)) return SaveResult::NotCreated;

  write(out);
  out.flush();
  bool written = out.good();
  out.close();
  written = written && !out.fail();
  std::error_code error;
  if (written) keep_permissions(file, temporary);
  if (!written || !platform.flush_to_disk(temporary)) {
    std::filesystem::remove(temporary, error);
    return SaveResult::NotWritten;
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return SaveResult::NotWritten;
  }
  // The rename itself becomes durable with the folder that holds the name.
  const std::filesystem::path folder = file.parent_path();
  platform.flush_to_disk(folder.empty() ? std::filesystem::path(".") : folder);
  return SaveResult::Saved;
}

}  // namespace sorami
