// The Qt key table, after the Windows virtual-key codes of the US layout.
#include "platform/qt/key_translation.h"

#include <Qt>

namespace sorami::qt {
namespace {

// Turns a Qt key into a virtual-key code, then decides what a press of that code becomes.
// virtual_key_from_qt tries the keypad codes first, then the computed ranges, then the table of
// special keys. key_press_outcome takes the resulting code, with Alt and the typed character, and
// settles key-down and accelerator command separately, so a press may yield both, one or neither.
struct KeyPair {
  int qt_key;
  int virtual_key;
};

// Keys whose Qt code does not depend on Shift or the layout's printed symbols.
constexpr KeyPair kSpecialKeys[] = {
    {Qt::Key_Backspace, 0x08},
    {Qt::Key_Tab, vk::kTab},
    {Qt::Key_Backtab, vk::kTab},
    {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, vk::kReturn},
    {Qt::Key_Enter, vk::kReturn},
    {Qt::Key_Shift, sorami::vk::kShift},
    {Qt::Key_Control, sorami::vk::kControl},
    {Qt::Key_Alt, sorami::vk::kMenu},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, sorami::vk::kEscape},
    {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, sorami::vk::kUp},
    {Qt::Key_Right, 0x27},
    {Qt::Key_Down, sorami::vk::kDown},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
    {Qt::Key_Meta, 0x5B},
    {Qt::Key_Super_L, 0x5B},
    {Qt::Key_Super_R, 0x5C},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
    // The US layout's unshifted punctuation (the OEM codes).
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    // The Japanese keyboard's own keys.
    {Qt::Key_Henkan, 0x1C},
    {Qt::Key_Muhenkan, 0x1D},
    {Qt::Key_Eisu_toggle, 0xF0},
    {Qt::Key_Hiragana_Katakana, 0xF2},
    {Qt::Key_Zenkaku_Hankaku, 0xF3},
    {Qt::Key_yen, 0xDC},
};

// The keypad with NumLock on: digits and operators have codes of their own.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},   {Qt::Key_Comma, 0x6C},
    {Qt::Key_Minus, 0x6D},    {Qt::Key_Period, 0x6E}, {Qt::Key_Slash, 0x6F},
};

// The first match wins; 0 can mean "none" because no entry has it as its code.
int find(std::span<const KeyPair> table, int qt_key) {
  for (const KeyPair& pair : table) {
    if (pair.qt_key == qt_key) return pair.virtual_key;
  }
  return 0;
}

}  // namespace

int virtual_key_from_qt(int qt_key, bool keypad) {
  if (keypad) {
    // Keypad 7 gives 0x67, while the 7 of the main row gives 0x37 below.
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return 0x60 + (qt_key - Qt::Key_0);
    // A keypad key not found here, such as Enter or Home, falls through to the general codes.
    if (const int code = find(kKeypadKeys, qt_key)) return code;
  }
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return qt_key;  // 'A'..'Z', as Qt has them
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return qt_key;
  // F10 gives 0x70 + 9 = 0x79, the value of vk::kF10.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 0x70 + (qt_key - Qt::Key_F1);
  return find(kSpecialKeys, qt_key);
}

KeyPressOutcome key_press_outcome(int virtual_key, bool alt_held, char32_t typed,
                                  std::span<const Accelerator> accelerators) {
  KeyPressOutcome outcome;
  // Alt is tested by its own code too, so its press is a system key even if alt_held is still
  // false.
  const bool system_key = alt_held || virtual_key == sorami::vk::kMenu || virtual_key == vk::kF10;
  outcome.key_down = virtual_key != 0 && !system_key;
  // Leaves before the search, so a press that typed nothing cannot match an accelerator.
  if (typed == 0) return outcome;
  for (const Accelerator& accelerator : accelerators) {
    // Alt must agree both ways: an entry without Alt does not fire while Alt is held. The virtual
    // key plays no part, so a press with code 0 can still give a command.
    if (accelerator.alt == alt_held && accelerator.character == typed) {
      outcome.command = accelerator.command;
      break;
    }
  }
  return outcome;
}

}  // namespace sorami::qt
