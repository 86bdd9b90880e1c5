// Reading the numbers of SVG attributes: path data, point lists, transforms and lengths.
#pragma once

#include <optional>
#include <string_view>

namespace sorami {

// Numbers bigger than this are refused: they cannot be a drawing, and arithmetic on them
// would leave the finite range.
inline constexpr double kMaxSvgNumber = 1.0e9;

class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : text_(text) {}

  // Skips white space and at most one comma.
  void skip_separators();
  bool at_end();
  // The next character after separators, or 0 at the end.
  char peek();
  void advance() { ++at_; }
  // A number ("-1.5e3", ".5", "+2"), or nothing (and the position unchanged) when what follows
  // is not a finite number within the limit.
  std::optional<double> number();
  // An arc flag: a single "0" or "1", which may stand right against what follows.
  std::optional<bool> flag();
  std::string_view rest() const { return text_.substr(at_); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// A length with an optional unit (px, pt, pc, mm, cm, in, em, ex) in pixels at 96 per inch; a
// percentage of the reference. Nothing for anything else.
std::optional<double> parse_length(std::string_view text, double percent_reference);

}  // namespace sorami
