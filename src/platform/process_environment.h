// The process's surroundings: its environment, the place of its executable and the desktop's
// language.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/shown_text.h"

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
  // The language the desktop speaks to this user: Japanese for a Japanese locale (on Windows
  // the user's UI language), English otherwise.
  virtual Language desktop_language() = 0;
};

}  // namespace sorami
