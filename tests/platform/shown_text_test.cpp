// The rule that keeps an English text from being left in Japanese: the compiler applies it to
// every text, so here are the forms it must tell apart.
#include "platform/shown_text.h"

#include <gtest/gtest.h>

namespace sorami {
namespace {

TEST(ShownText, JapaneseFormsAreToldFromEnglishOnes) {
  const struct {
    std::string_view text;
    bool japanese;
  } cases[] = {
      {"Caution", false},
      {"1°  ↑ faster  ← left  Draw-out done  99.8%", false},  // symbols English texts use
      {"注意", true},
      {"ﾌｧｲﾙ(&F)", true},           // half-width kana
      {"Trim（landscape）", true},  // full-width brackets
      {"キー", true},
      {"、", true},
  };
  for (const auto& c : cases) EXPECT_EQ(holds_japanese(c.text), c.japanese) << c.text;
}

}  // namespace
}  // namespace sorami
