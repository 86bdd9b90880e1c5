#include "platform/wayland/sway_keys.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace sorami::wayland {
namespace {

constexpr std::string_view kMagic = "i3-ipc";
constexpr std::size_t kHeader = 14;  // the magic, the length, the type
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kSubscribe = 2;
constexpr std::string_view kOurs = "nop sorami ";  // every binding's command begins so
constexpr int kAnswerWaitMs = 2000;

int connect_to(const std::filesystem::path& socket_path) {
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
  const auto length = static_cast<std::uint32_t>(payload.size());
  message.append(reinterpret_cast<const char*>(&length), sizeof length);
  message.append(reinterpret_cast<const char*>(&type), sizeof type);
  message.append(payload);
  std::size_t sent = 0;
  while (sent < message.size()) {
    const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// One whole message, waiting at most kAnswerWaitMs for each part; its payload.
std::optional<std::string> read_message(int fd) {
  std::string bytes;
  std::size_t wanted = kHeader;
  while (bytes.size() < wanted) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, kAnswerWaitMs) <= 0) return std::nullopt;
    std::array<char, 4096> buffer{};
    const ssize_t n = ::recv(fd, buffer.data(), std::min(buffer.size(), wanted - bytes.size()), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
    if (bytes.size() == kHeader && wanted == kHeader) {
      std::uint32_t length = 0;
      std::memcpy(&length, bytes.data() + kMagic.size(), sizeof length);
      wanted = kHeader + length;
    }
  }
  return bytes.substr(kHeader);
}

// The command of a binding event of ours, after "nop sorami "; empty for anything else.
std::string our_command(std::string_view event) {
  const auto at = event.find(kOurs);
  if (at == std::string_view::npos) return {};
  const auto begin = at + kOurs.size();
  const auto end = event.find('"', begin);
  return std::string(event.substr(begin, end == std::string_view::npos ? end : end - begin));
}

}  // namespace

std::string keysym_name(std::uint32_t keysym) {
  std::array<char, 64> name{};
  if (keysym == 0 || xkb_keysym_get_name(keysym, name.data(), name.size()) <= 0) return {};
  return name.data();
}

std::unique_ptr<SwayKeys> SwayKeys::connect(const std::filesystem::path& ipc_socket,
                                            const std::filesystem::path& record) {
  const int commands = connect_to(ipc_socket);
  if (commands < 0) return nullptr;
  const int events = connect_to(ipc_socket);
  if (events < 0 || !send_message(events, kSubscribe, R"(["binding"])") || !read_message(events)) {
    ::close(commands);
    if (events >= 0) ::close(events);
    return nullptr;
  }
  std::unique_ptr<SwayKeys> keys(new SwayKeys(commands, events, record));
  // What a crash of an earlier instance left bound.
  std::ifstream left(record);
  const std::lock_guard hold(keys->mutex_);
  for (std::string chord; std::getline(left, chord);) {
    if (!chord.empty()) keys->run("unbindsym " + chord);
  }
  std::error_code ignored;
  std::filesystem::remove(record, ignored);
  return keys;
}

SwayKeys::~SwayKeys() {
  {
    const std::lock_guard hold(mutex_);
    for (const std::string& chord : bound_) run("unbindsym " + chord);
    bound_.clear();
    std::error_code ignored;
    std::filesystem::remove(record_, ignored);
  }
  ::close(commands_);
  ::close(events_);
}

bool SwayKeys::run(const std::string& command) {
  if (!send_message(commands_, kRunCommand, command)) return false;
  const auto answer = read_message(commands_);
  return answer && answer->find("\"success\": true") != std::string::npos;
}

void SwayKeys::write_record() {
  std::ofstream out(record_, std::ios::trunc);
  for (const std::string& chord : bound_) out << chord << '\n';
}

void SwayKeys::bind(const std::string& chord, const std::string& what) {
  // Written down first: a crash between the two leaves a name to remove, never a binding.
  bound_.push_back(chord);
  write_record();
  // --no-repeat: a held key is one press, as the X grab's first key event is.
  if (!run("bindsym --no-repeat " + chord + " " + std::string(kOurs) + what)) {
    bound_.pop_back();
    write_record();
  }
}

void SwayKeys::unbind(const std::string& chord) {
  const auto at = std::find(bound_.begin(), bound_.end(), chord);
  if (at == bound_.end()) return;
  run("unbindsym " + chord);
  bound_.erase(at);
  write_record();
}

std::vector<std::string> SwayKeys::bind_triggers(const std::vector<SwayTrigger>& triggers) {
  const std::lock_guard hold(mutex_);
  std::vector<std::string> refused;
  for (const std::string& chord : std::vector<std::string>(bound_)) unbind(chord);
  for (const SwayTrigger& trigger : triggers) {
    bind(trigger.chord, trigger.word);
    if (std::find(bound_.begin(), bound_.end(), trigger.chord) == bound_.end()) {
      refused.push_back(trigger.chord);
    }
  }
  return refused;
}

void SwayKeys::read_events() {
  for (;;) {
    std::array<char, 4096> buffer{};
    const ssize_t n = ::recv(events_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending_.append(buffer.data(), static_cast<std::size_t>(n));
  }
  while (pending_.size() >= kHeader) {
    std::uint32_t length = 0;
    std::memcpy(&length, pending_.data() + kMagic.size(), sizeof length);
    if (pending_.size() < kHeader + length) return;
    std::string command = our_command(std::string_view(pending_).substr(kHeader, length));
    pending_.erase(0, kHeader + length);
    if (!command.empty()) words_.push_back(std::move(command));
  }
}

void SwayKeys::read_pending() {
  const std::lock_guard hold(mutex_);
  read_events();
}

std::optional<std::string> SwayKeys::take_word() {
  const std::lock_guard hold(mutex_);
  read_events();
  if (words_.empty()) return std::nullopt;
  std::string word = std::move(words_.front());
  words_.erase(words_.begin());
  return word;
}

}  // namespace sorami::wayland
