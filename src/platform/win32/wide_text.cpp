// UTF-8 and UTF-16 through the system's own conversion.
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace sorami::win32 {

// Measures first, then converts into a string of exactly that size. With an explicit length no
// terminator is counted. Empty text returns early because the system call rejects a length of
// zero.
std::wstring wide_of(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

// The same two passes in reverse; one UTF-16 unit can take up to three bytes.
std::string utf8_of(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int length = static_cast<int>(utf16.size());
  const int needed =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

}  // namespace sorami::win32
