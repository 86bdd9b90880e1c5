/*
 * Reads and replaces a small file that belongs to one user alone. Reading opens the file first and
 * then judges it through the descriptor, returning text only if every check passes. Writing fills
 * a new file in the target's folder, flushes it and renames it over the target, and a failure
 * after creation removes the new file again.
 */
#include "platform/posix/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace sorami::posix {
namespace {

constexpr std::size_t kMostBytes = 4096;

bool write_all(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> read_private_file(const std::filesystem::path& path) {
  // O_NONBLOCK keeps the open from hanging on a FIFO before its type can be checked.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> text;
  // fstat asks about the open file, so what is checked is what is read, even if the path is
  // replaced meanwhile. The mask 077 covers group and others: 0600 passes, 0640 leaves 040 and is
  // refused.
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_uid == ::geteuid() && (status.st_mode & 077) == 0 &&
      static_cast<std::size_t>(status.st_size) <= kMostBytes) {
    std::string read(static_cast<std::size_t>(status.st_size), '\0');
    const ssize_t got = ::read(descriptor, read.data(), read.size());
    if (got == status.st_size) text = std::move(read);
  }
  ::close(descriptor);
  return text;
}

bool write_private_file(const std::filesystem::path& path, std::string_view text) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  // sizeof counts the terminating null: 37 - 2 = 35 is the index of the last character, '9'.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::filesystem::path temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    std::string name = path.filename().string() + ".tmp";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(source)];
    temporary = path.parent_path() / name;
    descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno != EEXIST && errno != EINTR) return false;
  }
  if (descriptor < 0) return false;
  // Flushed before the rename, so that the name does not come to point at data not yet on disk.
  const bool written = write_all(descriptor, text) && ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace sorami::posix
