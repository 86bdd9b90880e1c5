/*
 * Reads numbers, flags and lengths from attribute text with a scanner that moves a position
 * forward over a string view. The reading calls skip separators first, so callers need not do so
 * between values. The text is not copied and must outlive the scanner.
 */
#include "pictures/svg_numbers.h"

#include <charconv>
#include <cmath>

namespace sorami {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

}  // namespace

void NumberScanner::skip_separators() {
  while (at_ < text_.size() && is_space(text_[at_])) ++at_;
  // A second comma is left standing, so in "1,,2" the next read fails instead of passing over a
  // gap.
  if (at_ < text_.size() && text_[at_] == ',') {
    ++at_;
    while (at_ < text_.size() && is_space(text_[at_])) ++at_;
  }
}

bool NumberScanner::at_end() {
  skip_separators();
  return at_ >= text_.size();
}

char NumberScanner::peek() {
  skip_separators();
  return at_ < text_.size() ? text_[at_] : '\0';
}

std::optional<double> NumberScanner::number() {
  skip_separators();
  std::size_t start = at_;
  // from_chars does not accept a leading plus, so it is stepped over here.
  if (start < text_.size() && text_[start] == '+') ++start;
  // Only the characters a number may hold: from_chars would also take "inf" and "nan".
  if (start >= text_.size()) return std::nullopt;
  const char first = text_[start];
  if (!(first == '-' || first == '.' || (first >= '0' && first <= '9'))) return std::nullopt;
  double value = 0.0;
  const char* begin = text_.data() + start;
  const auto [end, error] =
      std::from_chars(begin, text_.data() + text_.size(), value, std::chars_format::general);
  if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > kMaxSvgNumber) {
    return std::nullopt;
  }
  // Reading stops where the number does, so "10-20" gives 10 and then -20, and "1.5.5" gives 1.5
  // and then .5.
  at_ = static_cast<std::size_t>(end - text_.data());
  return value;
}

std::optional<bool> NumberScanner::flag() {
  skip_separators();
  if (at_ >= text_.size()) return std::nullopt;
  const char c = text_[at_];
  if (c != '0' && c != '1') return std::nullopt;
  // Takes exactly one character: "0110" read as two flags and a number gives 0, 1 and 10.
  ++at_;
  return c == '1';
}

std::optional<double> parse_length(std::string_view text, double percent_reference) {
  NumberScanner scanner(text);
  const auto value = scanner.number();
  if (!value) return std::nullopt;
  std::string_view unit = scanner.rest();
  while (!unit.empty() && is_space(unit.back())) unit.remove_suffix(1);
  struct Unit {
    std::string_view name;
    double pixels;
  };
  constexpr Unit kUnits[] = {{"", 1.0},    {"px", 1.0},         {"pt", 96.0 / 72.0},
                             {"pc", 16.0}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54},
                             {"in", 96.0}, {"em", 16.0},        {"ex", 8.0}};
  for (const Unit& u : kUnits) {
    // Units must match exactly, in lower case and right behind the number: "12pt" is 16 pixels,
    // while "12 pt" and "12PT" give nothing.
    if (unit == u.name) return *value * u.pixels;
  }
  if (unit == "%") return *value * percent_reference / 100.0;
  return std::nullopt;
}

}  // namespace sorami
