// The keyboard's symbols by keycode, as the compositor hands them to every client, so that the
// window's keys are told by their key (the same keycodes as X's: evdev's plus 8).
#pragma once

#include <cstdint>
#include <vector>

namespace sorami::wayland {

class Connections;

// One keycode's first two symbols of its first layout: unshifted and shifted (keysyms).
struct KeySymbols {
  int keycode = 0;  // 8..255
  std::uint32_t unshifted = 0;
  std::uint32_t shifted = 0;
};

// From the seat's keyboard (wl_keyboard.keymap) on the calling thread's connection; where the
// seat has no keyboard yet, xkbcommon's default keymap (the XKB_DEFAULT_* variables).
std::vector<KeySymbols> read_keyboard_symbols(Connections& connections);

}  // namespace sorami::wayland
