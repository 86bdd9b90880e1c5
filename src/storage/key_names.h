// The names of the 256 virtual-key codes, as a binding is shown on screen; codes without a
// name show "?".
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace sorami {

inline constexpr int kKeyNameCount = 256;

extern const std::array<std::string_view, kKeyNameCount> kKeyNameTable;

// The table's entry, and "?" for a code outside 0..255.
std::string_view key_name(int key_code);

// The names as the key list, the status line and the menus show them: the table's, but the
// keys the table names after Windows' OEM codes, whose caps depend on the keyboard's layout,
// as the system names them there (undo's key 0xC0 is "grave" on X, not "OEM3").
class KeyNames {
 public:
  KeyNames();
  // Asks the system for each layout key's name; a key it names none keeps the table's.
  void take_layout_names(const std::function<std::string(int)>& layout_name);
  // "?" for a code outside 0..255.
  std::string_view operator[](int key_code) const;

 private:
  std::array<std::string, kKeyNameCount> names_;
};

}  // namespace sorami
