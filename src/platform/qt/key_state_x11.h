// The keyboard and the pointer as they are now, whatever window has the focus: Platform's
// key_down_now (XQueryKeymap through the keymap; the mouse buttons' codes 1, 2 and 4 from the
// pointer's button mask, since the keymap has no buttons), left_button_down_now and
// pointer_position (XQueryPointer), on the calling thread's own X connection.
#pragma once

#include <array>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/keymap_x11.h"
#include "platform/qt/x_connections.h"

namespace sorami::qt {

// The server's keyboard mapping as it stands, one entry per keycode.
std::vector<KeycodeSymbols> read_keyboard_mapping(_XDisplay* display);

class KeyStateX11 {
 public:
  KeyStateX11(XConnections& connections, const Keymap& keymap);

  bool key_down_now(int virtual_key);
  // One press at most: the key reads down and did not at the previous count.
  int key_presses_since_last_read(int virtual_key);
  bool left_button_down_now();
  ScreenPoint pointer_position();

 private:
  struct Pointer {
    ScreenPoint position;
    unsigned int buttons = 0;  // X's button mask
  };
  Pointer query_pointer();

  XConnections& connections_;
  const Keymap& keymap_;
  std::array<bool, 256> down_at_last_count_{};  // the monitor's
};

}  // namespace sorami::qt
