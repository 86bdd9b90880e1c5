// Which Windows virtual-key code a Qt key press stands for, and which presses the window
// procedure hears as key-downs. Key identity everywhere in Sorami is the virtual-key code that
// key.ini stores, so the backend translates Qt's keys to it.
#pragma once

#include <optional>
#include <span>

#include "platform/input.h"
#include "platform/window_system.h"

namespace sorami::qt {

namespace vk {
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kF10 = 0x79;
}  // namespace vk

// The virtual-key code of a Qt key (Qt::Key); 0 when none. On the keypad (Qt's keypad
// modifier) the digits and operators are the numpad codes, as Windows tells them apart; the
// keypad's navigation keys (NumLock off) are the navigation codes, as on Windows. Shifted
// characters have no code here: the X keycode decides them (keymap_x11.h).
int virtual_key_from_qt(int qt_key, bool keypad);

// What a key press becomes. Windows turns keys pressed with Alt held, Alt itself and F10 into
// system keys that the window procedure never sees as key-downs; Alt with a typed character
// may be an accelerator.
struct KeyPressOutcome {
  bool key_down = false;       // deliver KeyDown with the virtual-key code
  std::optional<int> command;  // deliver Command (an accelerator matched)
};

KeyPressOutcome key_press_outcome(int virtual_key, bool alt_held, char32_t typed,
                                  std::span<const Accelerator> accelerators);

}  // namespace sorami::qt
