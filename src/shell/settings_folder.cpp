/*
 * Finds a per-user folder from environment variables, puts a sound file into it and makes it the
 * process's working directory. enter_user_folder runs these steps in that order; an empty result
 * from it means success, and a string is the reason for the failure. File system errors come back
 * through error_code: trouble with the folder is reported, while trouble with copying the sound is
 * passed over.
 */
#include "shell/settings_folder.h"

#include <system_error>

#include "shell/app.h"
#include "storage/utf8_path.h"

namespace sorami {
namespace {

std::string failure(std::string_view what, const std::filesystem::path& path,
                    const std::error_code& error) {
  return std::string(what) + " " + utf8_of(path) + ": " + error.message();
}

}  // namespace

// An empty result means failure here, unlike in the functions below that return a reason. With
// kLinuxFolders, XDG_CONFIG_HOME=/cfg gives /cfg/sorami; when it is unset or relative,
// HOME=/home/a gives /home/a/.config/sorami. kWindowsFolders has no home_base, so without a usable
// APPDATA there is no folder.
std::optional<std::filesystem::path> user_folder(const FolderConvention& convention,
                                                 ProcessEnvironment& environment) {
  auto base = environment.folder_variable(convention.base_variable);
  if (!base || !base->is_absolute()) {
    if (convention.home_base.empty()) return std::nullopt;
    const auto home = environment.folder_variable("HOME");
    if (!home || !home->is_absolute()) return std::nullopt;
    base = *home / convention.home_base;
  }
  return *base / convention.folder_name;
}

namespace {

std::filesystem::path installed_file(const FolderConvention& convention,
                                     ProcessEnvironment& environment, std::string_view name) {
  const std::filesystem::path executable = environment.executable_path();
  if (executable.empty()) return {};
  // The ".." is folded in the text alone: /usr/bin/sorami with ../share/sorami gives
  // /usr/share/sorami/ and the name. The disk is not asked, so the file may not exist.
  return (executable.parent_path() / convention.installed_data / name).lexically_normal();
}

}  // namespace

std::filesystem::path installed_beep(const FolderConvention& convention,
                                     ProcessEnvironment& environment) {
  return installed_file(convention, environment, kBeepFile);
}

std::filesystem::path installed_sample(const FolderConvention& convention,
                                       ProcessEnvironment& environment) {
  return installed_file(convention, environment, "sample.srm");
}

std::optional<std::string> prepare_user_folder(const std::filesystem::path& folder,
                                               const std::filesystem::path& beep) {
  // Making the beep's parent folder also makes the settings folder above it, in one call.
  const std::filesystem::path wav_folder = (folder / kBeepFile).parent_path();
  std::error_code error;
  std::filesystem::create_directories(wav_folder, error);
  if (error || !std::filesystem::is_directory(wav_folder, error)) {
    // is_directory can answer no without setting an error, and the message would then give success
    // as its reason.
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    return failure("cannot make the settings folder", wav_folder, error);
  }
  const std::filesystem::path own_beep = folder / kBeepFile;
  if (beep.empty() || std::filesystem::exists(own_beep, error) ||
      !std::filesystem::is_regular_file(beep, error)) {
    return std::nullopt;
  }
  // A copy cut short leaves no half sound behind: it is made beside and renamed into place.
  // Whatever lay at the temporary name goes first (a link is removed, not followed), and the
  // copy creates the file anew, refusing any that appears meanwhile, so it never writes
  // through a planted link.
  const std::filesystem::path partial = folder / (std::string(kBeepFile) + ".tmp");
  std::filesystem::remove(partial, error);
  if (!std::filesystem::copy_file(beep, partial, std::filesystem::copy_options::none, error)) {
    std::filesystem::remove(partial, error);
    return std::nullopt;
  }
  // Both names lie in the same folder, so the rename needs no second copy. A failure here costs
  // only the sound, so the result is still empty.
  std::filesystem::rename(partial, own_beep, error);
  if (error) std::filesystem::remove(partial, error);
  return std::nullopt;
}

std::optional<std::string> enter_user_folder(const FolderConvention& convention,
                                             ProcessEnvironment& environment,
                                             std::string& drawing) {
  const auto folder = user_folder(convention, environment);
  if (!folder) {
    return "the environment names no place for the settings folder (" +
           std::string(convention.rule) + ")";
  }
  if (auto reason = prepare_user_folder(*folder, installed_beep(convention, environment))) {
    return reason;
  }
  std::error_code error;
  // This has to come before the change of directory, because absolute() resolves a relative name
  // against the current one. An empty name stays empty.
  if (!drawing.empty()) {
    const std::filesystem::path absolute =
        std::filesystem::absolute(path_from_utf8(drawing), error);
    if (error) return failure("cannot find", path_from_utf8(drawing), error);
    drawing = utf8_of(absolute);
  }
  std::filesystem::current_path(*folder, error);
  if (error) return failure("cannot enter the settings folder", *folder, error);
  return std::nullopt;
}

}  // namespace sorami
