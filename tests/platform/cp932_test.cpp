// CP932 <-> UTF-8 for the settings files: exact bytes both ways, and replacement of what does
// not convert.
#include "platform/posix/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace sorami::posix {
namespace {

// Each case: the text in UTF-8 and its CP932 bytes.
struct EncodingCase {
  const char* utf8;
  std::string cp932;
};

TEST(Cp932, RoundTripsExactBytes) {
  const EncodingCase cases[] = {
      {"", ""},
      {"KESI=3", "KESI=3"},
      {"描き出し", "\x95\x60\x82\xab\x8f\x6f\x82\xb5"},
      {"ﾌｧｲﾙ", "\xcc\xa7\xb2\xd9"},  // half-width katakana: one byte each
      {"注意", "\x92\x8d\x88\xd3"},
      {"wav\\beep1.wav", "wav\\beep1.wav"},  // 0x5C stays a backslash, not a yen sign
      {"[描き出し]\r\nKey=66", "[\x95\x60\x82\xab\x8f\x6f\x82\xb5]\r\nKey=66"},
  };
  Cp932Converter converter;
  for (const auto& c : cases) {
    EXPECT_EQ(converter.from_utf8(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(converter.to_utf8(c.cp932), c.utf8) << c.utf8;
  }
}

// Each case: input, expected output.
struct ReplacementCase {
  std::string input;
  std::string output;
};

TEST(Cp932, BytesThatDoNotConvertAreReplacedAndTheRestKept) {
  const ReplacementCase from_cp932[] = {
      {"A\xff"
       "B",
       "A?B"},  // a byte CP932 does not define
      {"\x81\x20"
       "x",
       "? x"},                       // a lead byte with a bad trail: the trail is read again
      {"\x95\x60\x82", "描?"},       // cut off after a lead byte
      {"\xa0\xa0\x82\xa0", "??あ"},  // the conversion goes on after every replacement
  };
  const ReplacementCase from_utf8[] = {
      {"a\xc3(b", "a?(b"},                // malformed UTF-8
      {"x\xf0\x9f\x98\x80y", "x?y"},      // not in CP932: one replacement for the character
      {"\xe6\x8f\x8f\xe3", "\x95\x60?"},  // cut off inside a character
  };
  Cp932Converter converter;
  for (const auto& c : from_cp932) EXPECT_EQ(converter.to_utf8(c.input), c.output) << c.output;
  for (const auto& c : from_utf8) EXPECT_EQ(converter.from_utf8(c.input), c.output) << c.input;
  EXPECT_EQ(converter.to_utf8("\x82\xa0"), "あ") << "a failed call leaves no state behind";
}

// Far longer than the converter's output piece, so pieces end inside characters.
TEST(Cp932, LongTextsConvertWhole) {
  std::string cp932;
  std::string utf8;
  for (int i = 0; i < 3000; ++i) {
    cp932 += "\x95\x60\xb1";  // 描ｱ: three bytes become six
    utf8 += "描ｱ";
  }
  Cp932Converter converter;
  EXPECT_EQ(converter.to_utf8(cp932 + "\xff"), utf8 + "?");
  EXPECT_EQ(converter.from_utf8(utf8 + "\xc3"), cp932 + "?");
}

TEST(Cp932, ThreadsShareOneConverter) {
  Cp932Converter converter;
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&converter, &mismatches, t] {
      for (int i = 0; i < 200; ++i) {
        mismatches[t] += converter.to_utf8(converter.from_utf8("描き出しﾌｧｲﾙ")) != "描き出しﾌｧｲﾙ";
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace sorami::posix
