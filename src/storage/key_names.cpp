/*
 * Builds a table of 256 display names at compile time and answers lookups by key code. key_name
 * reads that shared constant table directly, while a KeyNames object starts as a copy of it in
 * strings of its own, so take_layout_names can rename keys for one object and leave the table as
 * it was. Both lookups check the range before indexing.
 */
#include "storage/key_names.h"

namespace sorami {
namespace {

constexpr std::string_view kUnnamed = "?";

// Every slot gets the unnamed mark first, so a code no later line assigns, such as 0x07, reads "?"
// and not an empty view. The views point into string literals, which outlive the local arrays and
// constants here.
constexpr std::array<std::string_view, kKeyNameCount> make_key_names() {
  std::array<std::string_view, kKeyNameCount> names{};
  names.fill(kUnnamed);
  // The digit and letter keys are named by their own character.
  constexpr std::string_view kDigits = "0123456789";
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // These key codes equal the ASCII codes: i = 5 gives 0x35 and "5", and below, i = 2 gives 0x43
  // and "C".
  for (std::size_t i = 0; i < kDigits.size(); ++i) names[0x30 + i] = kDigits.substr(i, 1);
  for (std::size_t i = 0; i < kLetters.size(); ++i) names[0x41 + i] = kLetters.substr(i, 1);
  constexpr std::string_view kKeypad[] = {"Tenkey0", "Tenkey1", "Tenkey2", "Tenkey3", "Tenkey4",
                                          "Tenkey5", "Tenkey6", "Tenkey7", "Tenkey8", "Tenkey9"};
  for (std::size_t i = 0; i < 10; ++i) names[0x60 + i] = kKeypad[i];
  constexpr std::string_view kFunctionKeys[] = {
      "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
      "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
  // Index 0 is F1, so the number is one ahead of the offset: i = 11 gives 0x7b and "F12", and the
  // last is 0x87, "F24".
  for (std::size_t i = 0; i < 24; ++i) names[0x70 + i] = kFunctionKeys[i];

  names[0x01] = "MouseL";
  names[0x02] = "MouseR";
  names[0x03] = "Cancel";
  names[0x04] = "MouseM";
  names[0x05] = "MouseX1";
  names[0x06] = "MouseX2";
  names[0x08] = "BackSpace";
  names[0x09] = "Tab";
  names[0x0c] = "Clear";
  names[0x0d] = "Enter";
  names[0x10] = "Shift";
  names[0x11] = "Ctrl";
  names[0x12] = "Alt";
  names[0x13] = "Pause";
  names[0x14] = "CapsLock";
  names[0x15] = "IME-KANA";
  names[0x17] = "JUNJA";
  names[0x18] = "FINAL";
  names[0x19] = "IME-KANJI";
  names[0x1b] = "Esc";
  names[0x1c] = "IME-変換";
  names[0x1d] = "IME-無変換";
  names[0x1e] = "ACCEPT";
  names[0x1f] = "IME-変更";
  names[0x20] = "SPACE";
  names[0x21] = "PageUp";
  names[0x22] = "PageDown";
  names[0x23] = "End";
  names[0x24] = "Home";
  names[0x25] = "←";
  names[0x26] = "↑";
  names[0x27] = "→";
  names[0x28] = "↓";
  names[0x29] = "Select";
  names[0x2a] = "Print";
  names[0x2b] = "Execute";
  names[0x2c] = "PrintScreen";
  names[0x2d] = "Insert";
  names[0x2e] = "Delete";
  names[0x2f] = "Help";
  names[0x5b] = "Windows-L";
  names[0x5c] = "Windows-R";
  names[0x5d] = "Appli";
  names[0x5f] = "Sleep";
  names[0x6a] = "Tenkey*";
  names[0x6b] = "Tenkey+";
  names[0x6c] = "TenkeyEnter";
  names[0x6d] = "Tenkey-";
  names[0x6e] = "Tenkey.";
  names[0x6f] = "Tenkey/";
  names[0x90] = "NumLock";
  names[0x91] = "ScrollLock";
  // take_layout_names picks keys by the prefix "OEM", so the spelling of these and the later OEM
  // names decides which keys the layout may rename.
  for (std::size_t code = 0x92; code <= 0x96; ++code) names[code] = "OEM";
  names[0xa0] = "Shift-L";
  names[0xa1] = "Shift-R";
  names[0xa2] = "Ctrl-L";
  names[0xa3] = "Ctrl-R";
  names[0xa4] = "Alt-L";
  names[0xa5] = "Alt-R";
  names[0xa6] = "戻る";
  names[0xa7] = "次へ";
  names[0xa8] = "更新";
  names[0xa9] = "中止";
  names[0xaa] = "検索";
  names[0xab] = "お気に入り";
  names[0xac] = "ホーム";
  names[0xad] = "ミュート";
  names[0xae] = "音量下げ";
  names[0xaf] = "音量上げ";
  names[0xb0] = "次トラック";
  names[0xb1] = "前トラック";
  names[0xb2] = "停止";
  names[0xb3] = "StartStop";
  names[0xb4] = "メール";
  names[0xb5] = "メディア選択";
  names[0xb6] = "アプリ起動1";
  names[0xb7] = "アプリ起動2";
  names[0xba] = "OEM1";
  names[0xbb] = "OEM+";
  names[0xbc] = "OEM,";
  names[0xbd] = "OEM-";
  names[0xbe] = "OEM.";
  names[0xbf] = "OEM2";
  names[0xc0] = "OEM3";
  names[0xdb] = "OEM4";
  names[0xdc] = "OEM5";
  names[0xdd] = "OEM6";
  names[0xde] = "OEM7";
  names[0xdf] = "OEM8";
  // This name lacks the OEM prefix, so take_layout_names tests for it by its full text; the two
  // spellings must stay equal.
  names[0xe2] = "KB102";
  names[0xe5] = "Process";
  names[0xe7] = "Packet";
  names[0xf6] = "Attn";
  names[0xf7] = "CrSel";
  names[0xf8] = "ExSel";
  names[0xf9] = "ErEOF";
  names[0xfa] = "Play";
  names[0xfb] = "Zoom";
  names[0xfd] = "PA1";
  // 0x0c has the same name, so a name does not identify one code.
  names[0xfe] = "Clear";
  return names;
}

}  // namespace

// constinit demands compile-time initialization, so a KeyNames constructed during static
// initialization already finds the table filled.
constinit const std::array<std::string_view, kKeyNameCount> kKeyNameTable = make_key_names();

std::string_view key_name(int key_code) {
  // The test comes before the cast, since -1 would turn into a huge unsigned index.
  if (key_code < 0 || key_code >= kKeyNameCount) return kUnnamed;
  return kKeyNameTable[static_cast<std::size_t>(key_code)];
}

KeyNames::KeyNames() {
  for (std::size_t code = 0; code < names_.size(); ++code) names_[code] = kKeyNameTable[code];
}

void KeyNames::take_layout_names(const std::function<std::string(int)>& layout_name) {
  for (std::size_t code = 0; code < names_.size(); ++code) {
    // The choice rests on the constant table, not on names_: after 0xC0 has become "grave", a
    // further call still recognizes it as a layout key.
    const std::string_view table_name = kKeyNameTable[code];
    if (!table_name.starts_with("OEM") && table_name != "KB102") continue;
    std::string name = layout_name(static_cast<int>(code));
    if (!name.empty()) names_[code] = std::move(name);
  }
}

// The view of a named code points into this object's string, so it must not be kept past the
// object's life or a take_layout_names call that replaces that name.
std::string_view KeyNames::operator[](int key_code) const {
  if (key_code < 0 || key_code >= kKeyNameCount) return kUnnamed;
  return names_[static_cast<std::size_t>(key_code)];
}

}  // namespace sorami
