// The virtual-key code of each X keycode and the keycodes of each virtual-key code, made once
// at start-up from the keyboard mapping, so that a key.ini binding can be read off the
// physical keyboard (XQueryKeymap) and an X key event told by its key, not by its symbol.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace sorami::qt {

// One keycode's first two symbols of its first group: unshifted and shifted (X keysyms).
struct KeycodeSymbols {
  int keycode = 0;  // 8..255
  std::uint32_t unshifted = 0;
  std::uint32_t shifted = 0;
};

// The virtual-key code of a key by its symbols, after Windows' tables for the US and the
// Japanese layouts (both name the key by its unshifted symbol, the shifted one tells the two
// backslash keys and the two semicolon keys apart); 0 when none. Keypad keys are the numpad
// codes whatever NumLock says. Shift, Ctrl and Alt are the generic codes 16, 17 and 18.
int virtual_key_from_symbols(std::uint32_t unshifted, std::uint32_t shifted);

class Keymap {
 public:
  explicit Keymap(std::span<const KeycodeSymbols> keys);

  // The keycodes whose state is the key's: 16, 17 and 18 have both the left and the right
  // keys, 160..165 each one of them. Empty for a code no key has.
  std::span<const int> keycodes(int virtual_key) const;
  // The virtual-key code of a keycode (the generic one for Shift, Ctrl and Alt); 0 when none.
  int virtual_key(int keycode) const;

 private:
  std::array<std::vector<int>, 256> keycodes_;
  std::array<std::uint8_t, 256> virtual_keys_{};
};

}  // namespace sorami::qt
