// Text conversion between CP932 (the settings files on disk) and UTF-8 (all text inside the
// program), through the system's code page 932 by way of UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace sorami::win32 {

// A byte sequence that does not convert becomes a replacement character and the conversion
// goes on after it: a call never fails.
std::string cp932_to_utf8(std::string_view cp932);
std::string utf8_to_cp932(std::string_view utf8);

}  // namespace sorami::win32
