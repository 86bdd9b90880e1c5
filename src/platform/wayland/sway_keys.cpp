#include "platform/wayland/sway_keys.h"

#include <sys/socket.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>

#include "platform/wayland/sway_ipc.h"

namespace sorami::wayland {
namespace {

constexpr std::string_view kOurs = "nop sorami ";  // every binding's command begins so
constexpr int kAnswerWaitMs = 2000;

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
  const int commands = sway_ipc::connect_to(ipc_socket);
  if (commands < 0) return nullptr;
  const int events = sway_ipc::connect_to(ipc_socket);
  if (events < 0 || !sway_ipc::send_message(events, sway_ipc::kSubscribe, R"(["binding"])") ||
      !sway_ipc::read_message(events, kAnswerWaitMs)) {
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
    for (const Binding& binding : bound_) run("unbindsym " + binding.chord);
    bound_.clear();
    std::error_code ignored;
    std::filesystem::remove(record_, ignored);
  }
  ::close(commands_);
  ::close(events_);
}

bool SwayKeys::run(const std::string& command) {
  if (!sway_ipc::send_message(commands_, sway_ipc::kRunCommand, command)) return false;
  const auto answer = sway_ipc::read_message(commands_, kAnswerWaitMs);
  return answer && answer->find("\"success\": true") != std::string::npos;
}

void SwayKeys::write_record() {
  std::ofstream out(record_, std::ios::trunc);
  for (const Binding& binding : bound_) out << binding.chord << '\n';
}

// --no-repeat: a held key is one press, as the X grab's first key event is. On the press only,
// never --release: sway holds on to the binding of a key held down (for its release, for its
// next repeat), and the replay's keys are unbound when it ends, maybe while one is still held.
void SwayKeys::bind_all(const std::vector<SwayTrigger>& bindings, bool for_replay,
                        std::vector<std::string>& refused) {
  for (const SwayTrigger& binding : bindings) {
    // Written down first: a crash between the two leaves a name to remove, never a binding.
    bound_.push_back({binding.chord, for_replay});
    write_record();
    if (!run("bindsym --no-repeat " + binding.chord + " " + std::string(kOurs) + binding.word)) {
      bound_.pop_back();
      write_record();
      refused.push_back(binding.chord);
    }
  }
}

void SwayKeys::unbind_all(bool for_replay) {
  const auto ours = [for_replay](const Binding& b) { return b.for_replay == for_replay; };
  for (const Binding& binding : bound_) {
    if (ours(binding)) run("unbindsym " + binding.chord);
  }
  std::erase_if(bound_, ours);
  write_record();
}

std::vector<std::string> SwayKeys::bind_triggers(const std::vector<SwayTrigger>& triggers) {
  const std::lock_guard hold(mutex_);
  std::vector<std::string> refused;
  unbind_all(false);
  bind_all(triggers, false, refused);
  return refused;
}

std::vector<std::string> SwayKeys::bind_replay_keys(const std::vector<SwayTrigger>& keys) {
  const std::lock_guard hold(mutex_);
  std::vector<std::string> refused;
  unbind_all(true);
  bind_all(keys, true, refused);
  return refused;
}

void SwayKeys::unbind_replay_keys() {
  const std::lock_guard hold(mutex_);
  unbind_all(true);
}

void SwayKeys::read_events() {
  for (;;) {
    std::array<char, 4096> buffer{};
    const ssize_t n = ::recv(events_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending_.append(buffer.data(), static_cast<std::size_t>(n));
  }
  using sway_ipc::kHeader;
  while (pending_.size() >= kHeader) {
    const std::uint32_t length = sway_ipc::payload_length(pending_);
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
