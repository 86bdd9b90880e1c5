// The keyboard and the mouse: their state now and at the message, the trigger keys taken from
// every program, and the events a replay injects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ground.h"

namespace sorami {

// Windows virtual-key codes that the system names (key.ini stores the numbers).
namespace vk {
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;  // Alt
inline constexpr int kPause = 0x13;
inline constexpr int kEscape = 0x1B;
inline constexpr int kUp = 0x26;
inline constexpr int kDown = 0x28;
}  // namespace vk

// A key with the modifiers it must be pressed with (exactly: with Shift and Ctrl each down or
// up as given).
struct KeyChord {
  int virtual_key = 0;  // 0..255
  bool shift = false;
  bool ctrl = false;
  friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// A draw-out function asked of the running instance from outside: a script's, a desktop
// shortcut's or a compositor key binding's `sorami --trigger WORD`.
enum class TriggerRequest { None, DrawOut, Resume, SamePlace };

// The words of `--trigger`, in the order of TriggerRequest after None.
inline constexpr std::string_view kTriggerWords[] = {"drawout", "resume", "same-place"};

inline TriggerRequest trigger_request_of_word(std::string_view word) {
  for (std::size_t i = 0; i < std::size(kTriggerWords); ++i) {
    if (word == kTriggerWords[i]) return static_cast<TriggerRequest>(i + 1);
  }
  return TriggerRequest::None;
}

// The word of a function (not None).
inline std::string_view trigger_word(TriggerRequest request) {
  return kTriggerWords[static_cast<std::size_t>(request) - 1];
}

// The longest wait_for_input lasts on a backend that cannot see input arrive.
inline constexpr std::uint32_t kInputPollMs = 100;

class Input {
 public:
  virtual ~Input() = default;

  // Keys are Windows virtual-key codes 0..255; any other number reads as up.
  // The key's state as of the message being handled: a key whose key-down is being handled
  // reads as down even if it has been released since. Window.
  virtual bool key_down_at_message(int virtual_key) = 0;
  // The key's physical state now, whatever window has the focus. Any.
  virtual bool key_down_now(int virtual_key) = 0;
  // The name the keyboard's layout gives the key (on X its symbol's name, "grave"; on Windows
  // GetKeyNameText's); empty when the system names none. Window.
  virtual std::string layout_key_name(int virtual_key) = 0;
  // How often the key went down since the previous call for the same key (since start-up the
  // first time), whatever window has the focus, so that a tap between two reads is not lost; a
  // backend that cannot count reports at most one press, when the key reads down now and did
  // not at the previous call. Monitor.
  virtual int key_presses_since_last_read(int virtual_key) = 0;
  // Waits until a key or a mouse button goes down or up anywhere, a trigger request arrives,
  // wake_input_wait is called or timeout_ms passes; it may return sooner. A backend that cannot
  // see input arrive returns within kInputPollMs, so that a caller may poll after it. Monitor.
  virtual void wait_for_input(std::uint32_t timeout_ms) = 0;
  // Makes the monitor's wait_for_input return now, or its next one at once. Any.
  virtual void wake_input_wait() = 0;
  // The left mouse button's physical state now. Any.
  virtual bool left_button_down_now() = 0;
  // The pointer's position on the screen. Any.
  virtual Point pointer_position() = 0;
  // During a replay: the pointer as last seen since the replay's last move, without asking the
  // system where it keeps a watch of its own (the sample may predate the system's handling of
  // that move); none when it has seen nothing since. Monitor.
  virtual std::optional<Point> pointer_sample() = 0;
  // The pointer's position asked of the system on the calling thread's own connection, which
  // answers after that connection's earlier moves: what confirms a sample that seems moved.
  // May wait for the server. Monitor.
  virtual Point pointer_position_confirmed() = 0;
  // Takes the chords from every program until shut-down: the focused window never receives
  // them, whatever lock keys are on, while the key-state reads above still see them. Replaces
  // the chords grabbed before; one that another program holds or no key has is left out. Returns
  // those another program holds (or the desktop refused), for the shell to say. Window, with the
  // main window made.
  virtual std::vector<KeyChord> grab_trigger_keys(std::span<const KeyChord> chords) = 0;
  // Takes Esc, Up and Down from every program while on, as the trigger chords are taken (the
  // replay reads them: a target must not open a dialog or scroll at them); off gives them back.
  // Any; from the monitor it waits until applied.
  virtual void take_replay_keys(bool on) = 0;
  // Whether an instance started earlier is still running: it holds the draw-out keys, and two
  // replays answering one press would mix their strokes in the target. Any.
  virtual bool another_instance_runs() = 0;
  // The oldest trigger asked for from outside and not yet taken; None when none waits. Monitor.
  virtual TriggerRequest take_trigger_request() = 0;

  // Input injection: events go to whatever window lies under the pointer. Monitor.
  virtual void move_pointer(Point position) = 0;
  virtual void set_left_button(bool down) = 0;
  // Whether the system refused a button event injected since the previous call: a target
  // running with higher rights than ours takes none, and some systems say nothing. Monitor.
  virtual bool injection_refused() = 0;
};

}  // namespace sorami
