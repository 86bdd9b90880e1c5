// What the Qt backend asks of the window system beneath its own windows: the keys and the
// pointer whatever window has the focus, the injection, the trigger keys, the screen. X11
// (desktop_input_x11.h) or Wayland (desktop_input_wayland.h), chosen at start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/keymap_x11.h"
#include "platform/shown_text.h"

namespace sorami::wayland {
class Connections;
}

namespace sorami::qt {

class XConnections;

class DesktopInput {
 public:
  virtual ~DesktopInput() = default;

  // The keyboard's keycodes (X's numbering, which Qt's native scan codes follow on both).
  virtual const Keymap& keymap() const = 0;
  // The GUI's X connections for waiting on the window manager; nullptr on Wayland.
  virtual XConnections* x_connections() = 0;
  // The backend's own Wayland connections, for the overlay's surfaces; nullptr on X11.
  virtual wayland::Connections* wayland_connections() = 0;
  // What this desktop cannot do that the program's fail-safes rely on, said once at start-up:
  // in English in the log, in the window's language in the window, a sentence at a time; both
  // empty when nothing is missing.
  struct Missing {
    std::string log;
    std::vector<ShownText> window;
  };
  virtual Missing missing_fail_safes() = 0;

  virtual void watch_pointer(bool on) = 0;  // the duration of a replay
  virtual bool key_down_now(int virtual_key) = 0;
  virtual std::string layout_key_name(int virtual_key) = 0;  // GUI thread
  virtual int key_presses_since_last_read(int virtual_key) = 0;
  // A descriptor readable once a key or the button went down or up since the last drain; -1
  // where this desktop does not say, and the monitor polls.
  virtual int input_news() const = 0;
  virtual void drain_input_news() = 0;
  virtual bool left_button_down_now() = 0;
  // A draw-out was asked for from outside (`sorami --trigger`): the monitor's next read of the
  // pointer is the replay's origin, which a desktop that does not track the pointer then asks
  // for afresh. Monitor.
  virtual void trigger_requested() {}
  virtual Point pointer_position() = 0;
  virtual std::optional<Point> pointer_sample() = 0;
  virtual Point pointer_position_confirmed() = 0;
  virtual std::vector<KeyChord> grab_trigger_keys(std::span<const KeyChord> chords) = 0;
  virtual void take_replay_keys(bool on) = 0;  // GUI thread
  virtual ScreenLayout screen_layout() = 0;
  virtual std::uint64_t top_level_window_at(Point position) = 0;
  virtual void move_pointer(Point position) = 0;
  // After the main window went out of the way: where the desktop gives the pointer to a window
  // only when it moves, the window now under it is given it. Monitor.
  virtual void settle_pointer() = 0;
  virtual void set_left_button(bool down) = 0;
};

}  // namespace sorami::qt
