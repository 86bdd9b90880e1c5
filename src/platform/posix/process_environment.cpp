/*
 * Answers questions about the running process from its environment variables and from /proc.
 * Nothing is cached, so each call reads the current state.
 */
#include "platform/posix/process_environment.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/posix/locale_language.h"

namespace sorami::posix {

std::optional<std::filesystem::path> PosixProcessEnvironment::folder_variable(
    std::string_view name) {
  // getenv needs a terminated string, which a string_view does not promise, hence the copy.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path PosixProcessEnvironment::executable_path() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

Language PosixProcessEnvironment::desktop_language() {
  // A string_view must not be built from a null pointer, so an unset variable becomes an empty
  // one.
  const auto variable = [](const char* name) -> std::string_view {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  return language_of_locale(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"));
}

}  // namespace sorami::posix
