// The process's surroundings: its environment and the place of its executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace sorami {

// What the process was started with: its environment and the place of its executable. It needs
// no window, so the command line is answered before the desktop backend is made.
class ProcessEnvironment {
 public:
  virtual ~ProcessEnvironment() = default;

  // The environment variable of that name read as a folder (UTF-16 on Windows, so any user
  // name converts); nothing when it is unset or empty.
  virtual std::optional<std::filesystem::path> folder_variable(std::string_view name) = 0;
  // The running program's executable, absolute; empty when the system does not say.
  virtual std::filesystem::path executable_path() = 0;
};

}  // namespace sorami
