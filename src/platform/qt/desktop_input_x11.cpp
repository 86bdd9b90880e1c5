/*
 * Carries the draw-out's desktop interface over to X by handing each call to the member that does
 * the work. Key, pointer, screen and window reads go to the key state, moves and button changes to
 * the injector, and grabs to the trigger keys. The optional raw-event reader links the reading and
 * injecting sides: the key state is built on it, and injected input is announced to it before
 * being sent. Where it is absent, the calls that concern it alone do nothing or answer -1, and the
 * rest work as before.
 */
#include "platform/qt/desktop_input_x11.h"

#include <cstdio>
#include <cstdlib>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace sorami::qt {
namespace {

// SORAMI_KEY_STATE=query asks the server at every read even where XInput2 is there (for
// comparison, and as a way out should the raw events misbehave on some server).
std::unique_ptr<RawInputX11> start_raw_input(XConnections& connections) {
  const char* asked = std::getenv("SORAMI_KEY_STATE");  // NOLINT(concurrency-mt-unsafe)
  // Only the exact word counts: an unset variable or any other value goes on to try the raw
  // events.
  if (asked && std::string_view(asked) == "query") {
    std::fputs("Sorami: SORAMI_KEY_STATE=query: the key state is asked of the X server.\n", stderr);
    return nullptr;
  }
  return RawInputX11::start(connections);
}

}  // namespace

// The order of the members matters: the key state takes the keymap and the raw-event pointer, and
// the trigger keys take the keymap, so both must be initialised before them.
DesktopInputX11::DesktopInputX11(XConnections& connections)
    : connections_(connections),
      keymap_(read_keyboard_mapping(connections.for_this_thread())),
      raw_input_(start_raw_input(connections)),
      key_state_(connections, keymap_, raw_input_.get()),
      injection_(connections),
      trigger_keys_(keymap_) {}

DesktopInput::Missing DesktopInputX11::missing_fail_safes() {
  constexpr ShownText kOnlyXPrograms{"XWayland: 描き出しは X のプログラムにだけ届きます。",
                                     "XWayland: the draw-out reaches X programs only."};
  constexpr ShownText kNoXTest{"X サーバーに XTest がなく、描き出しできません。",
                               "The X server has no XTest, so nothing can be drawn out."};
  Missing missing;
  // A variable set to an empty string counts as no Wayland session.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");  // NOLINT(concurrency-mt-unsafe)
  if (wayland && *wayland) {
    missing.log = "in a Wayland session the draw-out reaches only X programs.";
    missing.window.push_back(kOnlyXPrograms);
  }
  if (!injection_.available()) {
    // Both conditions can hold at once; the log sentences are then joined by one space, while the
    // window gets a separate text for each.
    missing.log += std::string(missing.log.empty() ? "" : " ") +
                   "the X server has no XTest extension; the draw-out cannot move the pointer.";
    missing.window.push_back(kNoXTest);
  }
  return missing;
}

// The symbol the key's first keycode gives unshifted, by its X name ("grave", "minus").
std::string DesktopInputX11::layout_key_name(int virtual_key) {
  const Keycodes keycodes = keymap_.keycodes(virtual_key);
  _XDisplay* display = connections_.for_this_thread();
  // An empty name stands for a key with no keycode in this layout, a thread with no display, or a
  // keycode without a named symbol.
  if (keycodes.empty() || !display) return {};
  const KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycodes.front()), 0, 0);
  const char* name = symbol == NoSymbol ? nullptr : XKeysymToString(symbol);
  return name ? name : "";
}

void DesktopInputX11::watch_pointer(bool on) {
  if (raw_input_) raw_input_->watch_pointer(on);
}

bool DesktopInputX11::key_down_now(int virtual_key) {
  return key_state_.key_down_now(virtual_key);
}

// -1 tells the caller that no raw events are being read, so it must be ruled out before the value
// is used.
int DesktopInputX11::input_news() const {
  return raw_input_ ? raw_input_->input_news() : -1;
}

void DesktopInputX11::drain_input_news() {
  if (raw_input_) raw_input_->drain_input_news();
}

int DesktopInputX11::key_presses_since_last_read(int virtual_key) {
  return key_state_.key_presses_since_last_read(virtual_key);
}

bool DesktopInputX11::left_button_down_now() {
  return key_state_.left_button_down_now();
}

Point DesktopInputX11::pointer_position() {
  return key_state_.pointer_position();
}

std::optional<Point> DesktopInputX11::pointer_sample() {
  return key_state_.pointer_sample();
}

Point DesktopInputX11::pointer_position_confirmed() {
  return key_state_.pointer_position_confirmed();
}

std::vector<KeyChord> DesktopInputX11::grab_trigger_keys(std::span<const KeyChord> chords) {
  return trigger_keys_.grab(chords);
}

void DesktopInputX11::take_replay_keys(bool on) {
  trigger_keys_.take_replay_keys(on);
}

ScreenLayout DesktopInputX11::screen_layout() {
  return key_state_.screen_layout();
}

std::uint64_t DesktopInputX11::top_level_window_at(Point position) {
  return key_state_.top_level_window_at(position);
}

// The announcement goes ahead of the injection, so that it is already in place when the raw event
// comes back.
void DesktopInputX11::move_pointer(Point position) {
  if (raw_input_) raw_input_->announce_injected_move();
  injection_.move_pointer(position);
}

// Announced first, so that the raw-event thread knows the press or release for ours.
void DesktopInputX11::set_left_button(bool down) {
  // Without XTest no press or release would follow, so nothing is announced.
  if (raw_input_ && injection_.available()) raw_input_->announce_injected_button(down);
  injection_.set_left_button(down);
}

}  // namespace sorami::qt
