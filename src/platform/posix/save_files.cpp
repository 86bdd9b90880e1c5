/*
 * Wraps open, write, close and rename so that failures come back as std::error_code instead of
 * being thrown. create_unique_file opens a new file and hands over a DescriptorFile that owns the
 * descriptor, along with the path it found. The caller writes through that object, closes it to
 * learn of a late error, and can then give the path to replace_file.
 */
#include "platform/posix/save_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace sorami::posix {
namespace {

// Must be called straight after the failing call, because a later library call may overwrite
// errno.
std::error_code last_error() {
  return {errno, std::system_category()};
}

class DescriptorFile final : public OutputFile {
 public:
  explicit DescriptorFile(int descriptor) : descriptor_(descriptor) {}
  // The result of close is dropped here, so a caller who needs to know of a failure calls close
  // first.
  ~DescriptorFile() override { close(); }
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;

  std::error_code write(std::span<const char> bytes) override {
    // write may take fewer bytes than it was offered: of 10 bytes with 4 taken, the next turn
    // offers the last 6.
    while (!bytes.empty()) {
      const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return last_error();
      }
      bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
  }

  std::error_code close() override {
    if (descriptor_ < 0) return {};
    const int descriptor = descriptor_;
    // Cleared before the system call, so a second close, the destructor's included, finds -1 and
    // does nothing.
    descriptor_ = -1;
    // After EINTR the descriptor is gone on Linux; closing it again could close another's.
    if (::close(descriptor) != 0 && errno != EINTR) return last_error();
    return {};
  }

 private:
  int descriptor_;
};

}  // namespace

CreatedFile create_unique_file(const std::filesystem::path& folder, std::string_view prefix) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device source;
  // sizeof counts the terminating NUL: 62 letters make 63, and 63 - 2 = 61 is the last letter's
  // index.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  CreatedFile created;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(prefix);
    for (int i = 0; i < 6; ++i) name += kLetters[pick(source)];
    const std::filesystem::path path = folder.empty() ? std::filesystem::path(name) : folder / name;
    int descriptor = -1;
    do {
      descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0) {
      created.path = path;
      created.file = std::make_unique<DescriptorFile>(descriptor);
      return created;
    }
    created.error = last_error();
    // Another name cannot help against other failures, so they end the search at once; after 100
    // taken names the last EEXIST is returned.
    if (errno != EEXIST) return created;
  }
  return created;
}

std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
  return {};
}

}  // namespace sorami::posix
