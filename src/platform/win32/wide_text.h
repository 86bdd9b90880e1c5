// The interface's texts are UTF-8; the wide-character Windows API takes UTF-16. Converting
// here, and never through the ANSI code page, shows the Japanese texts on any Windows.
#pragma once

#include <string>
#include <string_view>

namespace sorami::win32 {

// Sequences that are not UTF-8 become U+FFFD.
std::wstring wide_of(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string utf8_of(std::wstring_view utf16);

}  // namespace sorami::win32
