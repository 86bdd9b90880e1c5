/*
 * Creates a new file under a random name, writes to it through HandleFile, and moves a finished
 * file over its target. Windows errors are passed on as system error codes.
 */
#include "platform/win32/save_files.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "platform/win32/wide_text.h"

namespace sorami::win32 {
namespace {

// Call it directly after the failing function, before another API call can change the thread's
// last error.
std::error_code last_error() {
  return {static_cast<int>(GetLastError()), std::system_category()};
}

// Owns the handle. The destructor closes it but drops the error, so call close() to learn of one;
// a second close does nothing.
class HandleFile final : public OutputFile {
 public:
  explicit HandleFile(HANDLE handle) : handle_(handle) {}
  ~HandleFile() override { close(); }
  HandleFile(const HandleFile&) = delete;
  HandleFile& operator=(const HandleFile&) = delete;

  std::error_code write(std::span<const char> bytes) override {
    while (!bytes.empty()) {
      // WriteFile takes a 32-bit count, so large data goes out in pieces of at most 1 GiB, each
      // advancing by what was really written.
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      if (!WriteFile(handle_, bytes.data(), wanted, &written, nullptr)) return last_error();
      bytes = bytes.subspan(written);
    }
    return {};
  }

  std::error_code close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return {};
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) return last_error();
    return {};
  }

 private:
  HANDLE handle_;
};

}  // namespace

CreatedFile create_unique_file(const std::filesystem::path& folder, std::string_view prefix) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  // The array holds 36 characters and a terminator, so 37 - 2 = 35 is the last valid index.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  CreatedFile created;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = wide_of(prefix);
    for (int i = 0; i < 6; ++i) name += static_cast<wchar_t>(kLetters[pick(source)]);
    const std::filesystem::path path = folder.empty() ? std::filesystem::path(name) : folder / name;
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      created.path = path;
      created.file = std::make_unique<HandleFile>(handle);
      return created;
    }
    const DWORD error = GetLastError();
    created.error = {static_cast<int>(error), std::system_category()};
    // Only a taken name is worth another attempt; other errors, such as a missing folder, would
    // just repeat.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return created;
  }
  return created;
}

std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so both paths must be on the
  // same one.
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return last_error();
  }
  return {};
}

}  // namespace sorami::win32
