#include "platform/posix/flush_to_disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sorami::posix {

bool flush_to_disk(const std::filesystem::path& path) {
  // Read-only is enough: fsync writes back the file's (or folder's) data whatever descriptor
  // asks, and a folder cannot be opened for writing at all.
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return false;
  const bool synced = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return synced;
}

}  // namespace sorami::posix
