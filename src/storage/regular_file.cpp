/*
 * Opens and reads files only after checking their type, and reports file-system failures through
 * return values. read_regular_file measures the file, opens it through open_regular_file and
 * treats any reason that returns as no content.
 */
#include "storage/regular_file.h"

#include <cerrno>
#include <system_error>

namespace sorami {

std::string open_regular_file(const std::filesystem::path& path, std::ifstream& in) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    // A status can say "not found" with no error set, and the message would then describe success.
    if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
    return error.message();
  }
  if (!std::filesystem::is_regular_file(status)) return std::string(kNotAFileReason.japanese());
  // Clearing errno keeps an older failure from being reported as the cause of this one.
  errno = 0;
  in.open(path, std::ios::binary);
  if (in.is_open()) return {};
  const int cause = errno != 0 ? errno : EACCES;
  return std::error_code(cause, std::generic_category()).message();
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::uintmax_t max_bytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > max_bytes) return std::nullopt;
  std::ifstream in;
  if (!open_regular_file(path, in).empty()) return std::nullopt;
  // One byte more than allowed shows a file that grew past the bound since it was measured.
  std::string bytes(static_cast<std::size_t>(max_bytes < size + 1 ? max_bytes + 1 : size + 1),
                    '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Reaching the end early is normal here, as a 10-byte file is asked for 11, so only bad() counts
  // as failure.
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > max_bytes) return std::nullopt;
  return bytes;
}

}  // namespace sorami
