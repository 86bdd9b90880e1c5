// The running instance's mailbox on Windows: a named pipe of the user's session through which
// another process (`sorami --trigger WORD`, a desktop shortcut) hands it a short word. The pipe's
// name holds the user's SID and the session's number, and its security descriptor lets only that
// user open it; remote clients are refused and the first instance owns the name, so no other
// program can answer in its place unnoticed. The sender connects at identification level, so
// whoever holds the pipe cannot act as the sender.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sorami::win32 {

// A word is short; anything longer is not one of ours and is dropped whole.
inline constexpr std::size_t kMaxInstanceWord = 64;

// Hands the word to the instance running for this user in this session. Nothing when it was
// handed over, else why not (English, for a console or a message box).
std::optional<std::string> send_to_instance(std::string_view word);

// The receiving end, listening while it lives. Reads never block: the thread that polls (the
// monitor) takes the words in its own time.
class InstanceChannel {
 public:
  // Nothing when the pipe cannot be made (another instance holds its name), and why.
  static std::unique_ptr<InstanceChannel> listen(std::string& reason);
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // The oldest word received and not yet taken; nothing when none is waiting.
  std::optional<std::string> take_word();

 private:
  enum class State { Connecting, Reading, Idle };
  InstanceChannel(HANDLE pipe, HANDLE event) : pipe_(pipe), event_(event) {}
  // Lets the client go and waits for the next.
  void accept_next();
  void start_read();
  // Ends the pending operation, so that the system writes no more into overlapped_.
  void cancel_pending();

  HANDLE pipe_;
  HANDLE event_;
  OVERLAPPED overlapped_{};
  State state_ = State::Idle;
  std::uint64_t connected_at_ms_ = 0;
  std::array<char, kMaxInstanceWord + 1> buffer_{};
};

}  // namespace sorami::win32
