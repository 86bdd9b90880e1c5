/*
 * Frames, sends and reads messages on a Unix stream socket, looping because the stream may split a
 * message anywhere. The functions keep no state; the caller owns the descriptor and closes it.
 */
#include "platform/wayland/sway_ipc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sorami::wayland::sway_ipc {
namespace {

constexpr std::string_view kMagic = "i3-ipc";

}  // namespace

int connect_to(const std::filesystem::path& socket_path) {
  // The path needs room for its terminating zero, so one that exactly fills sun_path is refused.
  if (socket_path.native().size() >= sizeof(sockaddr_un::sun_path)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.native().size() + 1);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool send_message(int fd, std::uint32_t type, std::string_view payload) {
  std::string message(kMagic);
  // Length and type go out in the machine's own byte order, as i3's framing has them.
  const auto length = static_cast<std::uint32_t>(payload.size());
  message.append(reinterpret_cast<const char*>(&length), sizeof length);
  message.append(reinterpret_cast<const char*>(&type), sizeof type);
  message.append(payload);
  std::size_t sent = 0;
  while (sent < message.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
    const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::uint32_t payload_length(std::string_view header) {
  std::uint32_t length = 0;
  // Copied because the length sits at offset 6, which need not be aligned.
  std::memcpy(&length, header.data() + kMagic.size(), sizeof length);
  return length;
}

std::optional<std::string> read_message(int fd, int wait_ms) {
  std::string bytes(kHeader, '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, wait_ms) <= 0) return std::nullopt;
    const ssize_t n = ::recv(fd, bytes.data() + have, bytes.size() - have, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    have += static_cast<std::size_t>(n);
    // Once the header is whole the target grows: a payload of 20 makes it 34. Never asking for
    // more leaves the next message in the socket.
    if (have == kHeader && bytes.size() == kHeader) bytes.resize(kHeader + payload_length(bytes));
  }
  return bytes.substr(kHeader);
}

}  // namespace sorami::wayland::sway_ipc
