/*
 * Lets one thread wake another that sleeps in poll: ring writes a byte to a pipe, wait_readable
 * returns because the read end has data, and drain empties it. Until drained, the pipe stays
 * readable and further waits return at once.
 */
#include "platform/posix/wake_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>

namespace sorami::posix {

WakePipe::WakePipe() {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_end_ = ends[0];
  write_end_ = ends[1];
}

WakePipe::~WakePipe() {
  if (read_end_ >= 0) close(read_end_);
  if (write_end_ >= 0) close(write_end_);
}

// A full pipe already wakes the sleeper: a ring that does not fit is not needed.
void WakePipe::ring() {
  if (write_end_ < 0) return;
  const char ring = 0;
  [[maybe_unused]] const ssize_t written = write(write_end_, &ring, 1);
}

void WakePipe::drain() {
  if (read_end_ < 0) return;
  char rings[64];
  // The read end is non-blocking, so an empty pipe ends the loop with -1 instead of stalling.
  while (read(read_end_, rings, sizeof rings) > 0) {
  }
}

void wait_readable(std::initializer_list<int> descriptors, std::uint32_t timeout_ms) {
  std::array<pollfd, 4> waits{};
  nfds_t count = 0;
  for (const int fd : descriptors) {
    if (fd >= 0 && count < waits.size()) waits[count++] = {fd, POLLIN, 0};
  }
  // poll takes an int and treats a negative timeout as endless, so larger values are capped at
  // INT_MAX.
  const int timeout = static_cast<int>(std::min<std::uint32_t>(timeout_ms, INT_MAX));
  poll(waits.data(), count, timeout);
}

}  // namespace sorami::posix
