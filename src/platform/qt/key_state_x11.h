// The keyboard and the pointer as they are now, whatever window has the focus: Platform's
// key_down_now and key_presses_since_last_read from the raw-event table when the server has
// XInput2, else from XQueryKeymap through the keymap (a press then counted when a read finds
// the key down that the previous one found up); the mouse buttons' codes 1, 2 and 4 from the
// pointer's button mask, since the keymap has no buttons; left_button_down_now (the user's
// button from the table, else the pointer's mask) and pointer_position (XQueryPointer), on the
// calling thread's own X connection.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ground.h"
#include "platform/qt/keymap_x11.h"
#include "platform/qt/raw_input_x11.h"
#include "platform/qt/x_connections.h"
#include "platform/screen_layout.h"

namespace sorami::qt {

// The server's keyboard mapping as it stands, one entry per keycode.
std::vector<KeycodeSymbols> read_keyboard_mapping(_XDisplay* display);

class KeyStateX11 {
 public:
  // raw_input may be null (the server has no XInput2).
  KeyStateX11(XConnections& connections, const Keymap& keymap, const RawInputX11* raw_input);

  bool key_down_now(int virtual_key);
  int key_presses_since_last_read(int virtual_key);
  bool left_button_down_now();
  Point pointer_position();
  // The raw-input thread's watch since the last move; the server's answer without XInput2.
  std::optional<Point> pointer_sample();
  Point pointer_position_confirmed();                 // XQueryPointer on the caller's connection
  std::uint64_t top_level_window_at(Point position);  // the root's child there
  // The monitors as RandR lists them, else the default screen's root.
  ScreenLayout screen_layout();

 private:
  struct Pointer {
    Point position;
    unsigned int buttons = 0;  // X's button mask
  };
  Pointer query_pointer();

  XConnections& connections_;
  const Keymap& keymap_;
  const RawInputX11* raw_input_;
  // The monitor's: each key's state, or its keycodes' press total, at its previous count.
  std::array<bool, 256> down_at_last_count_{};
  std::array<std::uint32_t, 256> presses_at_last_count_{};
};

}  // namespace sorami::qt
