// The locale's language as the C library orders the variables for messages.
#include "platform/posix/locale_language.h"

#include <gtest/gtest.h>

namespace sorami::posix {
namespace {

struct LocaleCase {
  std::string_view lc_all, lc_messages, lang;
  Language language;
};

TEST(LocaleLanguage, TheFirstSetVariableDecidesAndJaIsJapanese) {
  const LocaleCase cases[] = {
      {"", "", "ja_JP.UTF-8", Language::Japanese},
      {"", "", "ja", Language::Japanese},
      {"", "", "en_US.UTF-8", Language::English},
      {"", "", "", Language::English},  // nothing set: the C locale
      {"", "", "C", Language::English},
      {"", "C.UTF-8", "ja_JP.UTF-8", Language::English},  // LC_MESSAGES before LANG
      {"", "ja_JP.eucJP", "en_GB.UTF-8", Language::Japanese},
      {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},  // LC_ALL before both
      {"ja_JP.UTF-8", "C", "de_DE.UTF-8", Language::Japanese},
      {"", "", "jv_ID", Language::English},  // Javanese is not "ja"
  };
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(language_of_locale(c.lc_all, c.lc_messages, c.lang), c.language)
        << c.lc_all << "|" << c.lc_messages << "|" << c.lang;
  }
}

}  // namespace
}  // namespace sorami::posix
