// The Windows process's surroundings: its environment and its executable, read as UTF-16.
#pragma once

#include "platform/process_environment.h"

namespace sorami::win32 {

class Win32ProcessEnvironment final : public ProcessEnvironment {
 public:
  std::optional<std::filesystem::path> folder_variable(std::string_view name) override;
  std::filesystem::path executable_path() override;
  Language desktop_language() override;
};

}  // namespace sorami::win32
