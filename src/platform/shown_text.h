// The texts the program shows, each in both of its languages. A text is written as its
// Japanese and its English together, and the compiler refuses one without its English, so the
// English face can never miss a text the Japanese one has.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorami {

enum class Language : std::uint8_t { Japanese, English };

// Whether the UTF-8 text holds kana, kanji or a full- or half-width form: a sign that an
// "English" text was left in Japanese.
constexpr bool holds_japanese(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // U+3000..U+9FFF: punctuation, kana and the unified kanji.
    if (lead >= 0xe3 && lead <= 0xe9) return true;
    // U+FF00..U+FFEF: full-width letters and half-width kana.
    if (lead == 0xef && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0xbc && next <= 0xbf) return true;
    }
  }
  return false;
}

class ShownText {
 public:
  // No text: what a row without a menu item carries.
  constexpr ShownText() = default;
  // Compile-time only: a Japanese text without English, or an English one still in Japanese,
  // does not compile.
  consteval ShownText(std::string_view japanese, std::string_view english)
      : japanese_(japanese), english_(english) {
    if (japanese.empty() != english.empty()) throw "a text needs both its Japanese and its English";
    if (holds_japanese(english)) throw "the English text holds Japanese";
  }

  // A text that reads the same in both languages: a digit, a size, a frame rate.
  static consteval ShownText alike(std::string_view text) { return {text, text}; }

  constexpr std::string_view in(Language language) const {
    return language == Language::English ? english_ : japanese_;
  }
  constexpr std::string_view japanese() const { return japanese_; }
  constexpr std::string_view english() const { return english_; }
  constexpr bool empty() const { return japanese_.empty(); }

 private:
  std::string_view japanese_;
  std::string_view english_;
};

}  // namespace sorami
