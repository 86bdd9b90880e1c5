// Keysyms to virtual-key codes, and the keymap made of them.
#include "platform/qt/keymap_x11.h"

#include <X11/keysym.h>

namespace sorami::qt {
namespace {

// Translates X keysyms into Windows virtual-key codes and keeps lookup tables in both directions
// between keycodes and those codes. Letters, digits and function keys are computed as ranges, two
// ambiguous symbols are settled by their shifted partner, and the rest come from a table. A remap
// builds both directions in local arrays first and then stores them slot by slot in atomics, which
// the lookups read without a lock.
struct SymbolCode {
  std::uint32_t keysym;
  int virtual_key;
};

// Several keysyms may share a code, as both Shift keys do, and each of their keycodes then joins
// that code's list. The search looks at the unshifted symbol only, so a symbol that needs its
// shifted partner to be told apart cannot be settled here.
constexpr SymbolCode kCodes[] = {
    {XK_BackSpace, 0x08},
    {XK_Tab, 0x09},
    {XK_ISO_Left_Tab, 0x09},
    {XK_Clear, 0x0C},
    {XK_Return, 0x0D},
    {XK_KP_Enter, 0x0D},
    {XK_Shift_L, 0x10},
    {XK_Shift_R, 0x10},
    {XK_Control_L, 0x11},
    {XK_Control_R, 0x11},
    {XK_Alt_L, 0x12},
    {XK_Alt_R, 0x12},
    {XK_Meta_L, 0x12},
    {XK_Meta_R, 0x12},
    {XK_Pause, 0x13},
    {XK_Caps_Lock, 0x14},
    {XK_Escape, 0x1B},
    {XK_space, 0x20},
    {XK_Prior, 0x21},
    {XK_Next, 0x22},
    {XK_End, 0x23},
    {XK_Home, 0x24},
    {XK_Left, 0x25},
    {XK_Up, 0x26},
    {XK_Right, 0x27},
    {XK_Down, 0x28},
    {XK_Print, 0x2C},
    {XK_Insert, 0x2D},
    {XK_Delete, 0x2E},
    {XK_Super_L, 0x5B},
    {XK_Super_R, 0x5C},
    {XK_Menu, 0x5D},
    {XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, 0x91},
    // The keypad: numpad codes with NumLock on or off.
    {XK_KP_0, 0x60},
    {XK_KP_Insert, 0x60},
    {XK_KP_1, 0x61},
    {XK_KP_End, 0x61},
    {XK_KP_2, 0x62},
    {XK_KP_Down, 0x62},
    {XK_KP_3, 0x63},
    {XK_KP_Next, 0x63},
    {XK_KP_4, 0x64},
    {XK_KP_Left, 0x64},
    {XK_KP_5, 0x65},
    {XK_KP_Begin, 0x65},
    {XK_KP_6, 0x66},
    {XK_KP_Right, 0x66},
    {XK_KP_7, 0x67},
    {XK_KP_Home, 0x67},
    {XK_KP_8, 0x68},
    {XK_KP_Up, 0x68},
    {XK_KP_9, 0x69},
    {XK_KP_Prior, 0x69},
    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},
    {XK_KP_Separator, 0x6C},
    {XK_KP_Subtract, 0x6D},
    {XK_KP_Decimal, 0x6E},
    {XK_KP_Delete, 0x6E},
    {XK_KP_Divide, 0x6F},
    // Punctuation, named by the unshifted symbol in both layouts.
    {XK_colon, 0xBA},  // Japanese ":*"
    {XK_equal, 0xBB},
    {XK_comma, 0xBC},
    {XK_minus, 0xBD},
    {XK_period, 0xBE},
    {XK_slash, 0xBF},
    {XK_grave, 0xC0},  // US "`~"
    {XK_at, 0xC0},     // Japanese "@`"
    {XK_bracketleft, 0xDB},
    {XK_bracketright, 0xDD},
    {XK_apostrophe, 0xDE},   // US "'\""
    {XK_asciicircum, 0xDE},  // Japanese "^~"
    {XK_yen, 0xDC},
    {XK_less, 0xE2},  // the 102nd key of ISO keyboards
    // The Japanese keyboard's own keys.
    {XK_Henkan_Mode, 0x1C},
    {XK_Muhenkan, 0x1D},
    {XK_Eisu_toggle, 0xF0},
    {XK_Hiragana_Katakana, 0xF2},
    {XK_Zenkaku_Hankaku, 0xF3},
};

// The left and right codes of the three modifiers.
constexpr SymbolCode kSidedCodes[] = {
    {XK_Shift_L, 0xA0}, {XK_Shift_R, 0xA1}, {XK_Control_L, 0xA2}, {XK_Control_R, 0xA3},
    {XK_Alt_L, 0xA4},   {XK_Alt_R, 0xA5},   {XK_Meta_L, 0xA4},    {XK_Meta_R, 0xA5},
};

// The 0 for a missing keysym is unambiguous because no entry has the code 0.
int find(std::span<const SymbolCode> table, std::uint32_t keysym) {
  for (const SymbolCode& entry : table) {
    if (entry.keysym == keysym) return entry.virtual_key;
  }
  return 0;
}

}  // namespace

int virtual_key_from_symbols(std::uint32_t unshifted, std::uint32_t shifted) {
  // Letter and digit codes equal the ASCII capitals and digits, and the keysyms run in the same
  // order: XK_c is 'A' + 2, or 0x43. Likewise XK_F5 is 0x70 + 4, or 0x74.
  if (unshifted >= XK_a && unshifted <= XK_z) return 'A' + static_cast<int>(unshifted - XK_a);
  if (unshifted >= XK_0 && unshifted <= XK_9) return '0' + static_cast<int>(unshifted - XK_0);
  if (unshifted >= XK_F1 && unshifted <= XK_F24) return 0x70 + static_cast<int>(unshifted - XK_F1);
  // US ";:" is VK_OEM_1, Japanese ";+" VK_OEM_PLUS.
  if (unshifted == XK_semicolon) return shifted == XK_plus ? 0xBB : 0xBA;
  // US and Japanese "\|" (the yen key) are VK_OEM_5, Japanese "\_" (the ro key) VK_OEM_102.
  if (unshifted == XK_backslash) return shifted == XK_underscore ? 0xE2 : 0xDC;
  return find(kCodes, unshifted);
}

Keymap::Keymap(std::span<const KeycodeSymbols> keys) {
  replace(keys);
}

void Keymap::replace(std::span<const KeycodeSymbols> keys) {
  std::array<std::uint8_t, 256> virtual_keys{};
  std::array<Keycodes, 256> keycodes{};
  // Appends in the order of the mapping; once a code has kMax keycodes, further ones are dropped
  // rather than written past the array.
  const auto add = [&keycodes](int code, int keycode) {
    Keycodes& list = keycodes[static_cast<std::size_t>(code)];
    if (list.count < Keycodes::kMax) list.codes[list.count++] = keycode;
  };
  for (const KeycodeSymbols& key : keys) {
    // Keycode 0 would end a list; X's keycodes begin at 8.
    if (key.keycode < 1 || key.keycode > 255) continue;
    const int code = virtual_key_from_symbols(key.unshifted, key.shifted);
    if (code == 0) continue;
    // A keycode has a single code in this direction, the generic one. If the left Shift key is
    // keycode 50, virtual_key(50) gives 0x10, while 50 is listed under both 0x10 and 0xA0. The
    // cast loses nothing, as the highest code is 0xF3.
    virtual_keys[static_cast<std::size_t>(key.keycode)] = static_cast<std::uint8_t>(code);
    add(code, key.keycode);
    if (const int sided = find(kSidedCodes, key.unshifted)) add(sided, key.keycode);
  }
  // Every slot is written, the unused ones with 0, so that no keycode of the previous mapping
  // survives. Relaxed order is enough because each slot is meaningful by itself; readers may see
  // old and new slots side by side until the loop ends.
  for (std::size_t i = 0; i < 256; ++i) {
    virtual_keys_[i].store(virtual_keys[i], std::memory_order_relaxed);
    for (std::size_t k = 0; k < Keycodes::kMax; ++k) {
      const int keycode = k < keycodes[i].count ? keycodes[i].codes[k] : 0;
      keycodes_[i][k].store(static_cast<std::uint8_t>(keycode), std::memory_order_relaxed);
    }
  }
}

Keycodes Keymap::keycodes(int virtual_key) const {
  Keycodes list;
  if (virtual_key < 0 || virtual_key > 255) return list;
  // The result is a copy, which a later remap does not alter. A full list has no closing 0, and
  // the loop then ends after the kMax slots, so count cannot exceed the array.
  for (const auto& slot : keycodes_[static_cast<std::size_t>(virtual_key)]) {
    const int keycode = slot.load(std::memory_order_relaxed);
    // A remap under way may have ended the list here.
    if (keycode == 0) break;
    list.codes[list.count++] = keycode;
  }
  return list;
}

int Keymap::virtual_key(int keycode) const {
  // The range check keeps the index inside the table; out of range reads as a keycode without a
  // code.
  if (keycode < 0 || keycode > 255) return 0;
  return virtual_keys_[static_cast<std::size_t>(keycode)].load(std::memory_order_relaxed);
}

}  // namespace sorami::qt
