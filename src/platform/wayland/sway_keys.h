// The draw-out keys on sway, where no program sees keys pressed in another window: key
// bindings of the compositor added over its IPC while Sorami runs, each running nothing
// (`nop sorami ...`), whose binding events come back over a subscription. Each binding added is
// written down in a record file in the runtime folder, so that the next instance removes what a
// crash of this one left bound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorami::wayland {

// xkbcommon's name of the keysym ("Pause", "Escape", "a"); empty for none.
std::string keysym_name(std::uint32_t keysym);

// A trigger binding: the chord as sway names it ("Ctrl+Shift+Pause") and the word its events
// carry ("drawout").
struct SwayTrigger {
  std::string chord;
  std::string word;
};

class SwayKeys {
 public:
  // On the sway of the IPC socket ($SWAYSOCK), first removing the bindings that the record
  // names; nullptr when no sway answers there.
  static std::unique_ptr<SwayKeys> connect(const std::filesystem::path& ipc_socket,
                                           const std::filesystem::path& record);
  ~SwayKeys();  // removes every binding of ours and the record
  SwayKeys(const SwayKeys&) = delete;
  SwayKeys& operator=(const SwayKeys&) = delete;

  // Replaces the trigger bindings; the chords sway refused are returned.
  std::vector<std::string> bind_triggers(const std::vector<SwayTrigger>& triggers);
  // Binds the keys a replay reads (Esc, Up, Down) until unbind_replay_keys, recorded as the
  // triggers are; the keys sway refused are returned.
  std::vector<std::string> bind_replay_keys(const std::vector<SwayTrigger>& keys);
  void unbind_replay_keys();

  // Readable when binding events wait; read_pending takes them in without waiting.
  int events_descriptor() const { return events_; }
  void read_pending();
  // The oldest trigger word whose chord was pressed and not yet taken.
  std::optional<std::string> take_word();

 private:
  SwayKeys(int commands, int events, std::filesystem::path record)
      : commands_(commands), events_(events), record_(std::move(record)) {}
  struct Binding {
    std::string chord;
    bool for_replay = false;  // Esc, Up, Down: bound only while a replay runs
  };
  bool run(const std::string& command);  // under the mutex
  // Each binds or unbinds under the mutex; a chord sway refused is added to refused.
  void bind_all(const std::vector<SwayTrigger>& bindings, bool for_replay,
                std::vector<std::string>& refused);
  void unbind_all(bool for_replay);
  void write_record();
  void read_events();  // under the mutex, never waiting

  std::mutex mutex_;
  const int commands_;
  const int events_;
  const std::filesystem::path record_;
  std::vector<Binding> bound_;      // as recorded
  std::vector<std::string> words_;  // pressed, not yet taken
  std::string pending_;             // event bytes read, not yet a whole message
};

}  // namespace sorami::wayland
