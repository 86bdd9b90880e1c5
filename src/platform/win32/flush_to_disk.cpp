#include "platform/win32/flush_to_disk.h"

#include <windows.h>

namespace sorami::win32 {

bool flush_to_disk(const std::filesystem::path& path) {
  // Backup semantics open a folder as well as a file; flushing needs write access.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(file) != 0;
  CloseHandle(file);
  return flushed;
}

}  // namespace sorami::win32
