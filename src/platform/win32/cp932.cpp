// Code page 932 to and from UTF-16, and UTF-16 to and from UTF-8.
#include "platform/win32/cp932.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace sorami::win32 {
namespace {

constexpr UINT kCp932 = 932;

}  // namespace

std::string cp932_to_utf8(std::string_view cp932) {
  // MultiByteToWideChar fails on a length of zero, so empty text is answered here.
  if (cp932.empty()) return {};
  const int length = static_cast<int>(cp932.size());
  // With no output buffer this call only measures, in UTF-16 units and without a terminator, since
  // the length is explicit: a two-byte kana counts 1.
  const int needed = MultiByteToWideChar(kCp932, 0, cp932.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(kCp932, 0, cp932.data(), length, wide.data(), needed);
  return utf8_of(wide);
}

std::string utf8_to_cp932(std::string_view utf8) {
  const std::wstring wide = wide_of(utf8);
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  // Both calls below take the same replacement, so the measured length matches what is written.
  const char replacement = '?';
  const int needed =
      WideCharToMultiByte(kCp932, 0, wide.data(), length, nullptr, 0, &replacement, nullptr);
  std::string cp932(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(kCp932, 0, wide.data(), length, cp932.data(), needed, &replacement, nullptr);
  return cp932;
}

}  // namespace sorami::win32
