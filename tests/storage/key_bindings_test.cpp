// key.ini: how a binding is read, when it counts as pressed, and how it is named.
#include "storage/key_bindings.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/fake/fake_platform.h"
#include "storage/key_names.h"
#include "storage_fixtures.h"

namespace sorami {
namespace {

struct KeyBindingsTest : ::testing::Test {
  TempFolder folder;
  FakePlatform fake;
  KeyBindingTable table{};

  // The file as written in UTF-8, stored in CP932 as on disk.
  void load(std::string_view key_ini) {
    load_key_bindings(
        table, ProfileFile(fake.files(), folder / "key.ini", fake.files().utf8_to_cp932(key_ini)));
  }
  void hold_at_message(std::initializer_list<int> keys) {
    for (int key = 0; key < 256; ++key) fake.set_message_key_state(key, false);
    for (int key : keys) fake.set_message_key_state(key, true);
  }
};

TEST_F(KeyBindingsTest, WithoutTheFileEveryBindingIsTheDefault) {
  load_key_bindings(table, fake.files(), folder.path());
  // Each case: function, key code, Shift, Ctrl.
  const struct {
    int function, code, shift, ctrl;
  } cases[] = {{0, vk::kPause, 0, 0},  {6, 107, 0, 0},  {10, 8, 0, 0},
               {20, 38, 0, 1},         {24, 'L', 1, 1}, {32, vk::kPause, 1, 0},
               {39, vk::kPause, 0, 1}, {43, 192, 0, 0}, {52, 'S', 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(table[c.function].key_code, c.code) << c.function;
    EXPECT_EQ(table[c.function].requires_shift, c.shift) << c.function;
    EXPECT_EQ(table[c.function].requires_ctrl, c.ctrl) << c.function;
  }
  EXPECT_FALSE(folder.exists("key.ini"));
}

TEST_F(KeyBindingsTest, KeyShiftAndCtrlTextsAreReadByTheirRules) {
  // Each case: the "key" line's value, and the code it binds.
  const struct {
    const char* value;
    int code;
  } keys[] = {
      {"b", 98},        // lower case is not folded: the keypad's 2
      {"#", 0},         // "#" alone
      {"", 0},          // present but empty
      {"#  300", 300},  // the decimal rule after "#": never a real key
      {"#-5", -5},     {"#99999999999999", 2147483647},
      {"Bravo", 'B'},  // only the first byte counts
      {"あ", -126},    // its first CP932 byte 0x82, taken as signed
  };
  for (const auto& k : keys) {
    load(std::string("[描き出し]\r\nkey=") + k.value + "\r\n");
    EXPECT_EQ(table[0].key_code, k.code) << k.value;
  }
  // Each case: the "Shift" line (nullptr: absent), and whether Shift is then required.
  const struct {
    const char* line;
    int required;
  } shifts[] = {{nullptr, 0}, {"Shift=", 1}, {"Shift=no", 1}, {"Shift=1", 1}, {"Shift=0abc", 0}};
  for (const auto& s : shifts) {
    load(std::string("[描き出し]\r\n") + (s.line ? s.line : "") + "\r\nCtrl=\r\n");
    EXPECT_EQ(table[0].requires_shift, s.required) << (s.line ? s.line : "absent");
    EXPECT_EQ(table[0].requires_ctrl, 1) << "the same rule for Ctrl";
  }
}

TEST_F(KeyBindingsTest, ABindingFiresOnlyWithShiftAndCtrlExactlyAsRequired) {
  load_key_bindings(table, fake.files(), folder.path());
  // Each case: the keys held, then whether "描き出し" (Pause), "描出再開" (Shift+Pause),
  // "同座標描出" (Ctrl+Pause) and "デバグ用" (Ctrl+Shift+L) are pressed.
  constexpr int kPause = vk::kPause;
  const struct {
    std::initializer_list<int> held;
    bool draw_out, resume, same_place, dump;
  } cases[] = {
      {{kPause}, true, false, false, false},
      {{kPause, vk::kShift}, false, true, false, false},
      {{kPause, vk::kControl}, false, false, true, false},
      {{kPause, vk::kControl, vk::kMenu}, false, false, true, false},  // Alt is not looked at
      {{kPause, vk::kShift, vk::kControl}, false, false, false, false},
      {{'L', vk::kShift, vk::kControl}, false, false, false, true},
      {{'L', vk::kControl}, false, false, false, false},
      {{vk::kShift}, false, false, false, false},
  };
  for (const auto& c : cases) {
    hold_at_message(c.held);
    EXPECT_EQ(binding_pressed(table, fake, KeyFunction::DrawOut, KeyStateAt::Message), c.draw_out);
    EXPECT_EQ(binding_pressed(table, fake, KeyFunction::ResumeDrawOut, KeyStateAt::Message),
              c.resume);
    EXPECT_EQ(binding_pressed(table, fake, KeyFunction::DrawOutAtSamePlace, KeyStateAt::Message),
              c.same_place);
    EXPECT_EQ(binding_pressed(table, fake, KeyFunction::DumpPoints, KeyStateAt::Message), c.dump);
  }
}

TEST_F(KeyBindingsTest, TheMonitorReadsTheKeysAsTheyAreNow) {
  load_key_bindings(table, fake.files(), folder.path());
  hold_at_message({vk::kPause});
  EXPECT_FALSE(binding_pressed(table, fake, KeyFunction::DrawOut, KeyStateAt::Now));
  fake.hold_key(vk::kPause, 0, FakePlatform::kDefaultStartMs + 1);
  EXPECT_TRUE(binding_pressed(table, fake, KeyFunction::DrawOut, KeyStateAt::Now));
}

TEST_F(KeyBindingsTest, CodesOutsideTheKeysAreNeverPressedAndShowAQuestionMark) {
  load("[描き出し]\r\nkey=#300\r\n[頂点表示]\r\nkey=あ\r\n");
  for (int key = 0; key < 256; ++key) fake.set_message_key_state(key, true);
  fake.set_message_key_state(vk::kShift, false);
  fake.set_message_key_state(vk::kControl, false);
  EXPECT_FALSE(binding_pressed(table, fake, KeyFunction::DrawOut, KeyStateAt::Message));
  EXPECT_FALSE(binding_pressed(table, fake, KeyFunction::VertexDisplay, KeyStateAt::Message));
  EXPECT_EQ(key_display_text(table, KeyFunction::DrawOut, KeyNames{}), "?");
  EXPECT_EQ(key_display_text(table, KeyFunction::VertexDisplay, KeyNames{}), "?");
  // Nor are they, or an empty key, taken from the other programs.
  load("[描き出し]\r\nkey=\r\n");
  for (const KeyChord& chord : trigger_chords(table)) EXPECT_GT(chord.virtual_key, 0);
  EXPECT_EQ(trigger_chords(table).size(), kTriggerFunctionCount - 1);
}

// Only the keys whose caps depend on the layout take the system's names; a key it names none
// keeps the table's.
TEST_F(KeyBindingsTest, TheLayoutNamesItsOwnKeysAndNoOthers) {
  KeyNames names;
  names.take_layout_names([](int code) -> std::string {
    if (code == 0xc0) return "grave";
    if (code == 0xe2) return "less";
    if (code == 'A' || code == 0x25) return "a";  // never asked: the table's names hold
    return {};
  });
  EXPECT_EQ(names[0xc0], "grave");
  EXPECT_EQ(names[0xe2], "less");
  EXPECT_EQ(names[0xba], "OEM1");
  EXPECT_EQ(names['A'], "A");
  EXPECT_EQ(names[0x25], "←");
  EXPECT_EQ(names[300], "?");
  load_key_bindings(table, fake.files(), folder.path());
  EXPECT_EQ(key_display_text(table, KeyFunction::TrueUndo, names), "grave");
}

TEST_F(KeyBindingsTest, ABindingIsNamedCtrlFirstThenShiftThenTheKey) {
  load_key_bindings(table, fake.files(), folder.path());
  EXPECT_EQ(key_display_text(table, KeyFunction::DumpPoints, KeyNames{}), " Ctrl+Shift+L");
  EXPECT_EQ(key_display_text(table, KeyFunction::DrawOutAtSamePlace, KeyNames{}), " Ctrl+Pause");
  EXPECT_EQ(key_display_text(table, KeyFunction::ResumeDrawOut, KeyNames{}), "Shift+Pause");
  EXPECT_EQ(key_display_text(table, KeyFunction::RotateLeft90, KeyNames{}), " Ctrl+←");
  EXPECT_EQ(key_display_text(table, KeyFunction::DrawOut, KeyNames{}), "Pause");
}

TEST_F(KeyBindingsTest, TheKeyNamesFollowTheVirtualKeyCodes) {
  // Each case: a code and its name.
  const struct {
    int code;
    const char* name;
  } cases[] = {{0x00, "?"},
               {0x01, "MouseL"},
               {0x08, "BackSpace"},
               {0x0d, "Enter"},
               {0x1c, "IME-変換"},
               {0x30, "0"},
               {0x39, "9"},
               {0x3a, "?"},
               {0x41, "A"},
               {0x5a, "Z"},
               {0x60, "Tenkey0"},
               {0x69, "Tenkey9"},
               {0x70, "F1"},
               {0x87, "F24"},
               {0x88, "?"},
               {0x96, "OEM"},
               {0xb5, "メディア選択"},
               {0xc0, "OEM3"},
               {0xfe, "Clear"},
               {0xff, "?"}};
  for (const auto& c : cases) EXPECT_EQ(key_name(c.code), c.name) << c.code;
  for (std::string_view name : kKeyNameTable) {
    EXPECT_LE(fake.files().utf8_to_cp932(name).size(), 15u) << name;
  }
}

TEST_F(KeyBindingsTest, EveryFunctionHasASectionOfItsOwnThatFitsItsField) {
  std::set<std::string> sections;
  for (const KeyFunctionDefaults& function : kKeyFunctions) {
    const std::string cp932 = fake.files().utf8_to_cp932(function.name.japanese());
    EXPECT_LE(cp932.size(), 11u) << function.name.japanese();
    EXPECT_EQ(fake.files().cp932_to_utf8(cp932), function.name.japanese()) << "converts both ways";
    sections.insert(cp932);
  }
  EXPECT_EQ(sections.size(), kKeyFunctions.size());
}

}  // namespace
}  // namespace sorami
