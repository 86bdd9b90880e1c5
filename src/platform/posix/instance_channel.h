// The running instance's mailbox: a datagram socket in the user's runtime folder, through which
// another process (`sorami --trigger WORD`, a desktop shortcut, a compositor's key binding) hands
// it a short word, and through which a second instance finds the first.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace sorami::posix {

inline constexpr std::string_view kInstanceSocketName = "sorami.sock";
// A word is short; anything longer is not one of ours and is dropped whole.
inline constexpr std::size_t kMaxInstanceWord = 64;

// The socket's path in the runtime folder ($XDG_RUNTIME_DIR, private to the user); nothing when
// there is no such folder or the path would not fit a socket address.
std::optional<std::filesystem::path> instance_socket_path(
    const std::optional<std::filesystem::path>& runtime_folder);

enum class SendOutcome {
  Sent,
  NoInstance,  // no socket, or one left by an instance that is gone
  Failed,      // the system refused (the error says why)
};

// Hands the word to the instance listening at the path.
SendOutcome send_to_instance(const std::filesystem::path& socket, std::string_view word,
                             std::error_code& error);

// The receiving end, bound while it lives; the socket file goes with it. Reads never block, so
// the thread that polls (the monitor) takes the words in its own time.
class InstanceChannel {
 public:
  // Binds the path. A socket file that no instance answers on (left by a crash) is replaced;
  // when another instance listens there, nothing is bound and the error is
  // std::errc::address_in_use.
  static std::unique_ptr<InstanceChannel> listen(const std::filesystem::path& socket,
                                                 std::error_code& error);
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // The oldest word received and not yet taken; nothing when none is waiting.
  std::optional<std::string> take_word();
  // Readable while a word waits, for a thread that sleeps until one comes.
  int descriptor() const { return fd_; }

 private:
  InstanceChannel(int fd, std::filesystem::path socket) : fd_(fd), socket_(std::move(socket)) {}
  int fd_;
  std::filesystem::path socket_;
};

}  // namespace sorami::posix
