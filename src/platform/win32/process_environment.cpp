/*
 * Asks Windows afresh at each call and keeps no state between calls. Both path lookups fill a
 * UTF-16 buffer and trim it to the length the system reports. A failed lookup gives nullopt or an
 * empty path.
 */
#include "platform/win32/process_environment.h"

#include <windows.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace sorami::win32 {

std::optional<std::filesystem::path> Win32ProcessEnvironment::folder_variable(
    std::string_view name) {
  const std::wstring wide_name = wide_of(name);
  const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size <= 1) return std::nullopt;  // unset, or set to nothing
  std::wstring value(size, L'\0');
  // The size counts the terminating null, the length does not: C:\A gives 5, then 4. A length of
  // size or more means the variable grew between the calls.
  const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return std::filesystem::path(value);
}

std::filesystem::path Win32ProcessEnvironment::executable_path() {
  // Long paths need more than MAX_PATH: grow until the name fits.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A truncated name returns the whole buffer size, so only a smaller length is complete.
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace sorami::win32

namespace sorami::win32 {

Language Win32ProcessEnvironment::desktop_language() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::Japanese
                                                                    : Language::English;
}

}  // namespace sorami::win32
