// The process's surroundings as a test sets them: environment variables and the executable's
// place. Read on one thread only (the command line is answered before any window exists).
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/process_environment.h"

namespace sorami {

class FakeProcessEnvironment final : public ProcessEnvironment {
 public:
  // An empty value reads as unset, as on the desktop.
  void set_variable(std::string name, std::filesystem::path value);
  void unset_variable(const std::string& name);
  void set_executable_path(std::filesystem::path path);
  void set_desktop_language(Language language) { desktop_language_ = language; }

  std::optional<std::filesystem::path> folder_variable(std::string_view name) override;
  std::filesystem::path executable_path() override;
  Language desktop_language() override { return desktop_language_; }

 private:
  std::map<std::string, std::filesystem::path, std::less<>> variables_;
  std::filesystem::path executable_path_;
  Language desktop_language_ = Language::Japanese;
};

}  // namespace sorami
