// The Linux process's surroundings: its environment and its executable (/proc/self/exe).
#pragma once

#include "platform/process_environment.h"

namespace sorami::posix {

class PosixProcessEnvironment final : public ProcessEnvironment {
 public:
  std::optional<std::filesystem::path> folder_variable(std::string_view name) override;
  std::filesystem::path executable_path() override;
  Language desktop_language() override;
};

}  // namespace sorami::posix
