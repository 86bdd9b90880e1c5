// The names of the 256 virtual-key codes, as a binding is shown on screen; codes without a
// name show "?".
#pragma once

#include <array>
#include <string_view>

namespace sorami {

inline constexpr int kKeyNameCount = 256;

extern const std::array<std::string_view, kKeyNameCount> kKeyNameTable;

// The table's entry, and "?" for a code outside 0..255.
std::string_view key_name(int key_code);

}  // namespace sorami
