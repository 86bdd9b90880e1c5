// The Qt key table and the rules of which presses are key-downs.
#include <gtest/gtest.h>

#include <Qt>

#include "platform/qt/key_translation.h"

namespace sorami::qt {
namespace {

struct QtKeyCase {
  int qt_key;
  bool keypad;
  int virtual_key;
};

TEST(KeyTranslation, QtKeysBecomeWindowsVirtualKeys) {
  const QtKeyCase cases[] = {
      {Qt::Key_A, false, 'A'},
      {Qt::Key_Z, false, 'Z'},
      {Qt::Key_0, false, '0'},
      {Qt::Key_9, false, '9'},
      {Qt::Key_F1, false, 0x70},
      {Qt::Key_F10, false, 0x79},
      {Qt::Key_F24, false, 0x87},
      {Qt::Key_Tab, false, 0x09},
      {Qt::Key_Backtab, false, 0x09},  // Shift+Tab is still Tab
      {Qt::Key_Return, false, 0x0D},
      {Qt::Key_Escape, false, 0x1B},
      {Qt::Key_Space, false, 0x20},
      {Qt::Key_PageUp, false, 0x21},
      {Qt::Key_Up, false, 0x26},
      {Qt::Key_Down, false, 0x28},
      {Qt::Key_Delete, false, 0x2E},
      {Qt::Key_Shift, false, 0x10},
      {Qt::Key_Control, false, 0x11},
      {Qt::Key_Alt, false, 0x12},
      {Qt::Key_QuoteLeft, false, 0xC0},
      {Qt::Key_Slash, false, 0xBF},
      {Qt::Key_Zenkaku_Hankaku, false, 0xF3},
      // The keypad is told apart: digits and operators are the numpad codes...
      {Qt::Key_0, true, 0x60},
      {Qt::Key_9, true, 0x69},
      {Qt::Key_Asterisk, true, 0x6A},
      {Qt::Key_Plus, true, 0x6B},
      {Qt::Key_Minus, true, 0x6D},
      {Qt::Key_Period, true, 0x6E},
      {Qt::Key_Slash, true, 0x6F},
      // ... while its Enter and, with NumLock off, its navigation keys are the common ones.
      {Qt::Key_Enter, true, 0x0D},
      {Qt::Key_End, true, 0x23},
      {Qt::Key_Insert, true, 0x2D},
      {Qt::Key_Clear, true, 0x0C},
      // Shifted symbols have no code of their own: the keycode decides them.
      {Qt::Key_Exclam, false, 0},
      {Qt::Key_unknown, false, 0},
  };
  for (const QtKeyCase& c : cases) {
    EXPECT_EQ(virtual_key_from_qt(c.qt_key, c.keypad), c.virtual_key)
        << std::hex << "Qt key 0x" << c.qt_key << (c.keypad ? " on the keypad" : "");
  }
}

struct OutcomeCase {
  const char* what;
  int virtual_key;
  bool alt;
  char32_t typed;
  bool key_down;
  int command;  // 0: none
};

TEST(KeyTranslation, AltKeysAndF10AreNotKeyDownsAndAltSlashIsTheAboutCommand) {
  const Accelerator accelerators[] = {{true, U'/', 104}, {true, U'?', 104}};
  const OutcomeCase cases[] = {
      {"B", 'B', false, U'b', true, 0},
      {"Shift", 0x10, false, 0, true, 0},
      {"Ctrl", 0x11, false, 0, true, 0},
      {"Tab", 0x09, false, U'\t', true, 0},
      {"Alt alone", 0x12, true, 0, false, 0},
      {"Alt+B", 'B', true, U'b', false, 0},
      {"F10", 0x79, false, 0, false, 0},
      {"Alt+/", 0xBF, true, U'/', false, 104},
      {"Alt+?", 0xBF, true, U'?', false, 104},
      {"/ without Alt", 0xBF, false, U'/', true, 0},
      {"a key without a code", 0, false, U'x', false, 0},
  };
  for (const OutcomeCase& c : cases) {
    const KeyPressOutcome outcome = key_press_outcome(c.virtual_key, c.alt, c.typed, accelerators);
    EXPECT_EQ(outcome.key_down, c.key_down) << c.what;
    EXPECT_EQ(outcome.command.value_or(0), c.command) << c.what;
  }
}

}  // namespace
}  // namespace sorami::qt
