#include "pictures/svg_path.h"

#include <cctype>

#include "pictures/svg_numbers.h"

namespace sorami {
namespace {

bool is_command(char c) {
  switch (c) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'H':
    case 'h':
    case 'V':
    case 'v':
    case 'C':
    case 'c':
    case 'S':
    case 's':
    case 'Q':
    case 'q':
    case 'T':
    case 't':
    case 'A':
    case 'a':
    case 'Z':
    case 'z':
      return true;
    default:
      return false;
  }
}

Vec2 reflect(Vec2 control, Vec2 about) {
  return {2.0 * about.x - control.x, 2.0 * about.y - control.y};
}

}  // namespace

bool read_path_data(std::string_view data, OutlineBuilder& outline) {
  NumberScanner in(data);
  char command = '\0';
  bool started = false;
  // The last control point of a cubic or a quadratic, for the smooth commands.
  Vec2 last_cubic_control;
  Vec2 last_quad_control;
  char previous = '\0';
  while (!in.at_end()) {
    if (outline.overflowed()) return false;
    const char next = in.peek();
    if (is_command(next)) {
      command = next;
      in.advance();
    } else if (command == '\0' || command == 'Z' || command == 'z') {
      return false;
    }
    if (!started && command != 'M' && command != 'm') return false;
    // A path's first move is absolute even when written "m": its base is the origin, not
    // where the shape before it ended.
    const bool relative = started && std::islower(static_cast<unsigned char>(command)) != 0;
    started = true;
    const Vec2 base = relative ? outline.current() : Vec2{};
    const auto point = [&]() -> std::optional<Vec2> {
      const auto x = in.number();
      if (!x) return std::nullopt;
      const auto y = in.number();
      if (!y) return std::nullopt;
      return Vec2{*x + base.x, *y + base.y};
    };
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    switch (upper) {
      case 'M': {
        const auto p = point();
        if (!p) return false;
        outline.move_to(*p);
        // Pairs after a move are lines, relative after "m" even when the move was not.
        command = command == 'm' ? 'l' : 'L';
        break;
      }
      case 'L': {
        const auto p = point();
        if (!p) return false;
        outline.line_to(*p);
        break;
      }
      case 'H': {
        const auto x = in.number();
        if (!x) return false;
        outline.line_to({*x + base.x, outline.current().y});
        break;
      }
      case 'V': {
        const auto y = in.number();
        if (!y) return false;
        outline.line_to({outline.current().x, *y + base.y});
        break;
      }
      case 'C': {
        const auto c1 = point();
        const auto c2 = c1 ? point() : std::nullopt;
        const auto p = c2 ? point() : std::nullopt;
        if (!p) return false;
        outline.cubic_to(*c1, *c2, *p);
        last_cubic_control = *c2;
        break;
      }
      case 'S': {
        const Vec2 from = outline.current();
        const bool follows = previous == 'C' || previous == 'S';
        const Vec2 c1 = follows ? reflect(last_cubic_control, from) : from;
        const auto c2 = point();
        const auto p = c2 ? point() : std::nullopt;
        if (!p) return false;
        outline.cubic_to(c1, *c2, *p);
        last_cubic_control = *c2;
        break;
      }
      case 'Q': {
        const auto c = point();
        const auto p = c ? point() : std::nullopt;
        if (!p) return false;
        outline.quadratic_to(*c, *p);
        last_quad_control = *c;
        break;
      }
      case 'T': {
        const Vec2 from = outline.current();
        const bool follows = previous == 'Q' || previous == 'T';
        const Vec2 c = follows ? reflect(last_quad_control, from) : from;
        const auto p = point();
        if (!p) return false;
        outline.quadratic_to(c, *p);
        last_quad_control = c;
        break;
      }
      case 'A': {
        const auto rx = in.number();
        const auto ry = rx ? in.number() : std::nullopt;
        const auto rotation = ry ? in.number() : std::nullopt;
        const auto large = rotation ? in.flag() : std::nullopt;
        const auto sweep = large ? in.flag() : std::nullopt;
        const auto p = sweep ? point() : std::nullopt;
        if (!p) return false;
        outline.arc_to(*rx, *ry, *rotation, *large, *sweep, *p);
        break;
      }
      case 'Z':
        outline.close();
        break;
      default:
        return false;
    }
    previous = upper;
  }
  return !outline.overflowed();
}

}  // namespace sorami
