// The virtual-key code of each X keycode and the keycodes of each virtual-key code, made from
// the keyboard mapping at start-up and again at each remap, so that a key.ini binding can be
// read off the physical keyboard (XQueryKeymap) and an X key event told by its key, not by its
// symbol. The tables are atomic: the window thread replaces them while the monitor and the
// replay read them, and a read in the middle of a remap sees each key either way.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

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

// The keycodes of one virtual-key code, as read at one moment.
struct Keycodes {
  // More keys with one code than any keyboard map has; further ones are not read.
  static constexpr std::size_t kMax = 16;
  std::array<int, kMax> codes{};
  std::size_t count = 0;

  const int* begin() const { return codes.data(); }
  const int* end() const { return codes.data() + count; }
  bool empty() const { return count == 0; }
  int front() const { return codes[0]; }
};

class Keymap {
 public:
  explicit Keymap(std::span<const KeycodeSymbols> keys);
  Keymap(const Keymap&) = delete;
  Keymap& operator=(const Keymap&) = delete;

  // The window thread's, after the server's keyboard mapping changed.
  void replace(std::span<const KeycodeSymbols> keys);

  // The keycodes whose state is the key's: 16, 17 and 18 have both the left and the right
  // keys, 160..165 each one of them. Empty for a code no key has.
  Keycodes keycodes(int virtual_key) const;
  // The virtual-key code of a keycode (the generic one for Shift, Ctrl and Alt); 0 when none.
  int virtual_key(int keycode) const;

 private:
  // Per virtual-key code, its keycodes (0 ends the list).
  std::array<std::array<std::atomic<std::uint8_t>, Keycodes::kMax>, 256> keycodes_{};
  std::array<std::atomic<std::uint8_t>, 256> virtual_keys_{};
};

}  // namespace sorami::qt
