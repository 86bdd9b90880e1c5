/*
 * Reads folder paths from environment variables and the running program's path from procfs,
 * reporting failure as an empty result.
 */
#include "platform/posix/process_environment.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace sorami::posix {

std::optional<std::filesystem::path> PosixProcessEnvironment::folder_variable(
    std::string_view name) {
  // getenv needs a terminated string, which a string_view does not guarantee, hence the copy.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path PosixProcessEnvironment::executable_path() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace sorami::posix
