// The 53 key functions: each one's section in key.ini and the default texts of its "key",
// "Shift" and "Ctrl" values. The numbers are fixed; the commands and the hotkey monitor test the
// functions by number.
#pragma once

#include <array>
#include <string_view>

namespace sorami {

inline constexpr int kKeyFunctionCount = 53;

struct KeyFunction {
  std::string_view section;  // the function's Japanese name
  std::string_view key;      // a character, or "#" and a virtual-key code in decimal
  std::string_view shift;    // "1": Shift must be down; "0": up
  std::string_view ctrl;
};

extern const std::array<KeyFunction, kKeyFunctionCount> kKeyFunctions;

}  // namespace sorami
