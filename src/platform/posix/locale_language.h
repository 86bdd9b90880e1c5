// The language a POSIX locale asks for: the first of LC_ALL, LC_MESSAGES and LANG that is set
// decides, as setlocale orders them for messages; "ja" and everything after it (ja_JP.UTF-8,
// ja_JP.eucJP) is Japanese, every other locale (C, POSIX, en_US, de_DE...) English.
#pragma once

#include <string_view>

#include "platform/shown_text.h"

namespace sorami::posix {

// An empty value stands for an unset variable, as the C library reads it.
constexpr Language language_of_locale(std::string_view lc_all, std::string_view lc_messages,
                                      std::string_view lang) {
  const std::string_view locale = !lc_all.empty()        ? lc_all
                                  : !lc_messages.empty() ? lc_messages
                                                         : lang;
  return locale.starts_with("ja") ? Language::Japanese : Language::English;
}

}  // namespace sorami::posix
