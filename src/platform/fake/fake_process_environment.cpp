/*
 * Holds a process's surroundings in memory, so that lookups are answered from values set
 * beforehand and never from the real environment. Setting a name again replaces its value, and
 * readers get copies that later changes do not touch.
 */
#include "platform/fake/fake_process_environment.h"

#include <utility>

namespace sorami {

void FakeProcessEnvironment::set_variable(std::string name, std::filesystem::path value) {
  variables_[std::move(name)] = std::move(value);
}

void FakeProcessEnvironment::unset_variable(const std::string& name) {
  variables_.erase(name);
}

void FakeProcessEnvironment::set_executable_path(std::filesystem::path path) {
  executable_path_ = std::move(path);
}

std::optional<std::filesystem::path> FakeProcessEnvironment::folder_variable(
    std::string_view name) {
  const auto found = variables_.find(name);
  // An entry with an empty path stays in the map but is reported like a missing one.
  if (found == variables_.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

std::filesystem::path FakeProcessEnvironment::executable_path() {
  return executable_path_;
}

}  // namespace sorami
