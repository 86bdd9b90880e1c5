/*
 * Passes short words between processes over a Unix datagram socket bound to a file path. The
 * receiving side binds the path with listen and collects words with take_word, while
 * send_to_instance opens a socket of its own for each word and closes it again. The two sides
 * share the path and the limit kMaxInstanceWord, which the sender checks before sending and the
 * receiver checks again on arrival.
 */
#include "platform/posix/instance_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace sorami::posix {
namespace {

std::error_code last_error() {
  return {errno, std::generic_category()};
}

// The copy includes the terminating null, hence the + 1, so a caller must first have checked that
// the path is shorter than sun_path. Where sun_path holds 108 bytes, as on Linux, the longest path
// that fits is 107.
sockaddr_un address_of(const std::filesystem::path& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socket.c_str(), socket.native().size() + 1);
  return address;
}

// A socket to the path that no one has bound refuses the connection; one that someone listens
// on takes it.
bool someone_listens(const std::filesystem::path& socket) {
  // Connecting a datagram socket sends no data, so the probe leaves no stray word in a listener's
  // queue.
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const sockaddr_un address = address_of(socket);
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

std::optional<std::filesystem::path> instance_socket_path(
    const std::optional<std::filesystem::path>& runtime_folder) {
  if (!runtime_folder || runtime_folder->empty()) return std::nullopt;
  std::filesystem::path socket = *runtime_folder / kInstanceSocketName;
  if (socket.native().size() >= sizeof(sockaddr_un::sun_path)) return std::nullopt;
  return socket;
}

SendOutcome send_to_instance(const std::filesystem::path& socket, std::string_view word,
                             std::error_code& error) {
  error.clear();
  if (socket.native().size() >= sizeof(sockaddr_un::sun_path) || word.size() > kMaxInstanceWord) {
    error = std::make_error_code(std::errc::invalid_argument);
    return SendOutcome::Failed;
  }
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = last_error();
    return SendOutcome::Failed;
  }
  const sockaddr_un address = address_of(socket);
  const ssize_t sent = ::sendto(fd, word.data(), word.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // Kept before close, which may set errno itself.
  const int sent_errno = errno;
  ::close(fd);
  if (sent == static_cast<ssize_t>(word.size())) return SendOutcome::Sent;
  if (sent < 0 && (sent_errno == ENOENT || sent_errno == ECONNREFUSED)) {
    return SendOutcome::NoInstance;
  }
  // A short count sets no errno, so EMSGSIZE is reported in its place.
  error = std::error_code(sent < 0 ? sent_errno : EMSGSIZE, std::generic_category());
  return SendOutcome::Failed;
}

std::unique_ptr<InstanceChannel> InstanceChannel::listen(const std::filesystem::path& socket,
                                                         std::error_code& error) {
  error.clear();
  if (socket.native().size() >= sizeof(sockaddr_un::sun_path)) {
    error = std::make_error_code(std::errc::filename_too_long);
    return nullptr;
  }
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = last_error();
    return nullptr;
  }
  const sockaddr_un address = address_of(socket);
  const auto bind_it = [&] {
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  };
  bool bound = bind_it();
  // bind refuses any path that already exists, even a dead socket's file, so the file has to go
  // before the second try. errno is tested first because the probe's own calls may change it.
  if (!bound && errno == EADDRINUSE && !someone_listens(socket)) {
    ::unlink(socket.c_str());  // left behind by an instance that ended without removing it
    bound = bind_it();
  }
  if (!bound) {
    error = last_error();
    ::close(fd);
    return nullptr;
  }
  // Only the user's own processes may write, whatever the folder allows.
  ::chmod(socket.c_str(), S_IRUSR | S_IWUSR);
  // The constructor is private, out of make_unique's reach. From here the object owns the
  // descriptor and the socket file.
  return std::unique_ptr<InstanceChannel>(new InstanceChannel(fd, socket));
}

InstanceChannel::~InstanceChannel() {
  ::close(fd_);
  ::unlink(socket_.c_str());
}

std::optional<std::string> InstanceChannel::take_word() {
  std::array<char, kMaxInstanceWord + 1> buffer{};
  for (;;) {
    // MSG_TRUNC returns the datagram's real length even when the buffer is smaller: a 200-byte
    // word gives 200, fails the test below, and the loop goes on to the next one. An empty
    // datagram gives 0 and comes back as an empty string, not as nothing.
    const ssize_t received = ::recv(fd_, buffer.data(), buffer.size(), MSG_TRUNC);
    if (received < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;  // none waiting (EAGAIN), or the socket failed: nothing to take
    }
    if (static_cast<std::size_t>(received) <= kMaxInstanceWord) {
      return std::string(buffer.data(), static_cast<std::size_t>(received));
    }
  }
}

}  // namespace sorami::posix
