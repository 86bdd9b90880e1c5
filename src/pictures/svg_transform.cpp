/*
 * Reads a transform list into a single affine map and inverts such maps. parse_transform cuts the
 * text into functions, collects the numbers of each, and lets transform_function build its map,
 * which is then composed with the result so far. A single bad function makes the whole list fail.
 */
#include "pictures/svg_transform.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "pictures/svg_numbers.h"

namespace sorami {
namespace {

// One function of a transform list with its n values.
std::optional<Affine> transform_function(std::string_view name, const double (&v)[6], int n) {
  // The branches that set only one or two fields need this to start as the identity.
  Affine t;
  const double radians = v[0] * std::numbers::pi / 180.0;
  if (name == "matrix" && n == 6) {
    t = {v[0], v[1], v[2], v[3], v[4], v[5]};
  } else if (name == "translate" && (n == 1 || n == 2)) {
    t.e = v[0];
    t.f = n == 2 ? v[1] : 0.0;
  } else if (name == "scale" && (n == 1 || n == 2)) {
    t.a = v[0];
    t.d = n == 2 ? v[1] : v[0];
  } else if (name == "rotate" && (n == 1 || n == 3)) {
    // Moves the centre to the origin, turns, and moves back: rotate(90 5 5) takes (6, 5) to (1,
    // 0), (0, 1) and then (5, 6). Without a centre v[1] and v[2] are still zero, so both moves do
    // nothing.
    const Affine turn{
        std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0.0, 0.0};
    const Affine to{1, 0, 0, 1, v[1], v[2]};
    const Affine back{1, 0, 0, 1, -v[1], -v[2]};
    t = to.after(turn).after(back);
  } else if (name == "skewX" && n == 1) {
    t.c = std::tan(radians);
  } else if (name == "skewY" && n == 1) {
    t.b = std::tan(radians);
  } else {
    return std::nullopt;
  }
  return t;
}

}  // namespace

std::optional<Affine> parse_transform(std::string_view text) {
  Affine result;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() &&
           (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == ','))
      ++at;
    if (at >= text.size()) return result;
    const std::size_t open = text.find('(', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find(')', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view name = text.substr(at, open - at);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
      name.remove_suffix(1);
    NumberScanner in(text.substr(open + 1, close - open - 1));
    double v[6] = {};
    int n = 0;
    while (n < 6 && !in.at_end()) {
      const auto value = in.number();
      if (!value) return std::nullopt;
      v[n++] = *value;
    }
    // A seventh number is still unread here and fails the list.
    if (!in.at_end()) return std::nullopt;
    const std::optional<Affine> t = transform_function(name, v, n);
    if (!t) return std::nullopt;
    // The function written last acts on a point first: "translate(10) scale(2)" takes x = 1 to 2,
    // then to 12.
    result = result.after(*t);
    at = close + 1;
  }
}

std::optional<Affine> inverse(const Affine& t) {
  const double det = t.a * t.d - t.b * t.c;
  if (!std::isfinite(det) || std::fabs(det) < 1e-300) return std::nullopt;
  const double a = t.d / det;
  const double b = -t.b / det;
  const double c = -t.c / det;
  const double d = t.a / det;
  // The shift is undone in the already inverted axes. For scale 2 and shift 10, a is 0.5 and the
  // new shift -5, so 12 goes back to 1.
  return Affine{a, b, c, d, -(a * t.e + c * t.f), -(b * t.e + d * t.f)};
}

}  // namespace sorami
