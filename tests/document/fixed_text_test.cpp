// The fixed-capacity status text.
#include "document/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace sorami {
namespace {

// The cuts below are what is tested: the optimiser's warning that printf's output is cut is
// expected here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif
TEST(FixedText, AppendsAndFormatsUpToItsCapacityWithoutSplittingACharacter) {
  // Each case: what is appended to "ab" in a text of 8 bytes (room for 7), and what remains.
  const struct {
    std::string_view more;
    std::string_view expected;
  } appended[] = {
      {"cde", "abcde"},
      {"cdefgh", "abcdefg"},
      {"cdeあ", "abcde"},  // the three bytes of あ do not fit in two
      {"cdあ", "abcdあ"},  // they fit in three
      {"\xF0\x9F\x98\x80xyz", "ab\xF0\x9F\x98\x80x"},
      {"cde\xF0\x9F\x98\x80", "abcde"},
  };
  for (const auto& c : appended) {
    FixedText<8> text("ab");
    text.append(c.more);
    EXPECT_EQ(text.view(), c.expected) << c.more;
    text.append("z");
    EXPECT_LE(text.view().size(), 7u) << "a full text takes no more";
  }

  FixedText<8> number;
  number.append_format("%d", 123456789);
  EXPECT_EQ(number.view(), "1234567");
  FixedText<12> japanese("記");
  japanese.append_format("%s%d", "憶し", 5);  // 3 + 6 + 1 bytes fit in 11
  EXPECT_EQ(japanese.view(), "記憶し5");
  FixedText<8> cut("ab");
  cut.append_format("%sx", "記憶し");  // room for 7: "ab" and one character
  EXPECT_EQ(cut.view(), "ab記");
  cut.append_format("%d", 1);
  EXPECT_EQ(cut.view(), "ab記1");
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace
}  // namespace sorami
