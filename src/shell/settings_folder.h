// Where the settings live. Run from a folder, the program keeps system.ini, key.ini,
// wav/beep1.wav and log.txt in the working directory. With the user folder they live in a
// folder of the user's own under the platform's place for settings, made on first start with
// the installed beep in it; the installed launchers start the program that way.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process_environment.h"

namespace sorami {

// A platform's habits: where a user's settings go and where an installation keeps its shared
// files.
struct FolderConvention {
  std::string_view base_variable;  // the environment variable naming the place for settings
  std::string_view home_base;      // that place under HOME when the variable is unset; empty: none
  std::string_view folder_name;
  std::string_view installed_data;  // the shared files, relative to the executable's folder
  std::string_view rule;            // how the user folder is found, as the user reads it
};

inline constexpr FolderConvention kLinuxFolders{
    "XDG_CONFIG_HOME", ".config", "sorami", "../share/sorami",
    "$XDG_CONFIG_HOME/sorami, or ~/.config/sorami when XDG_CONFIG_HOME is unset"};
inline constexpr FolderConvention kWindowsFolders{"APPDATA", "", "Sorami", ".",
                                                  "%APPDATA%\\Sorami"};

// The user folder; nothing when the environment names no place for it (or only a relative
// one, which would depend on where the program happens to start).
std::optional<std::filesystem::path> user_folder(const FolderConvention& convention,
                                                 ProcessEnvironment& environment);

// The beep and the sample drawing an installation brings along; empty when the executable's
// place is unknown.
std::filesystem::path installed_beep(const FolderConvention& convention,
                                     ProcessEnvironment& environment);
std::filesystem::path installed_sample(const FolderConvention& convention,
                                       ProcessEnvironment& environment);

// Makes the folder and its wav/ when missing and copies the installed beep in unless one is
// there already (the user may have put a sound of their own). A missing installed beep is no
// fault: the program runs silent without it. The reason when the folder cannot be made.
std::optional<std::string> prepare_user_folder(const std::filesystem::path& folder,
                                               const std::filesystem::path& beep);

// Prepares the user folder and makes it the working directory, so every settings file and the
// beep are found there; a drawing named on the command line (UTF-8) is first made absolute, so
// it is still found where the user named it. The reason when it cannot.
std::optional<std::string> enter_user_folder(const FolderConvention& convention,
                                             ProcessEnvironment& environment, std::string& drawing);

}  // namespace sorami
