/*
 * Turns path data into calls on the outline builder in one pass. A loop settles the command in
 * force and the base point its coordinates are added to, then passes to a reader for lines,
 * cubics, quadratics or arcs. The builder's current point is both the start of the next segment
 * and the base of relative ones, so segments must reach it in the order written. The first failure
 * ends the loop, and nothing already drawn is taken back.
 */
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

// One path's reading, a command at a time: the command in force, the point relative ones start
// from, and what the smooth commands reflect.
class PathReader {
 public:
  PathReader(std::string_view data, OutlineBuilder& outline) : in_(data), outline_(outline) {}

  bool read() {
    bool started = false;
    while (!in_.at_end()) {
      if (outline_.overflowed()) return false;
      const char next = in_.peek();
      if (is_command(next)) {
        command_ = next;
        in_.advance();
      } else if (command_ == '\0' || command_ == 'Z' || command_ == 'z') {
        // Numbers without a letter repeat the command in force, so there has to be one. Z reads no
        // numbers: repeating it would consume nothing and loop for ever.
        return false;
      }
      if (!started && command_ != 'M' && command_ != 'm') return false;
      // A path's first move is absolute even when written "m": its base is the origin, not
      // where the shape before it ended.
      relative_ = started && std::islower(static_cast<unsigned char>(command_)) != 0;
      started = true;
      // Set once per segment, so every point of a relative curve is offset from the curve's start:
      // from (10, 10), "c 1 0 2 0 3 0" ends at (13, 10).
      base_ = relative_ ? outline_.current() : Vec2{};
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command_)));
      if (!segment(upper)) return false;
      previous_ = upper;
    }
    return !outline_.overflowed();
  }

 private:
  std::optional<Vec2> point() {
    const auto x = in_.number();
    if (!x) return std::nullopt;
    const auto y = in_.number();
    if (!y) return std::nullopt;
    return Vec2{*x + base_.x, *y + base_.y};
  }

  bool segment(char upper) {
    switch (upper) {
      case 'M':
      case 'L':
      case 'H':
      case 'V':
        return line_segment(upper);
      case 'C':
      case 'S':
        return cubic_segment(upper == 'S');
      case 'Q':
      case 'T':
        return quadratic_segment(upper == 'T');
      case 'A':
        return arc_segment();
      case 'Z':
        outline_.close();
        return true;
      default:
        return false;
    }
  }

  bool line_segment(char upper) {
    if (upper == 'H' || upper == 'V') {
      const auto value = in_.number();
      if (!value) return false;
      // The coordinate not given comes from here and not from base_, which is zero for absolute
      // commands: from (3, 4), "H 10" goes to (10, 4), "h 10" to (13, 4).
      const Vec2 from = outline_.current();
      outline_.line_to(upper == 'H' ? Vec2{*value + base_.x, from.y}
                                    : Vec2{from.x, *value + base_.y});
      return true;
    }
    const auto p = point();
    if (!p) return false;
    if (upper == 'L') {
      outline_.line_to(*p);
      return true;
    }
    outline_.move_to(*p);
    // Pairs after a move are lines, relative after "m" even when the move was not.
    command_ = command_ == 'm' ? 'l' : 'L';
    return true;
  }

  bool cubic_segment(bool smooth) {
    const Vec2 from = outline_.current();
    std::optional<Vec2> c1;
    if (smooth) {
      const bool follows = previous_ == 'C' || previous_ == 'S';
      // Without a cubic just before, the control point falls on the start. Otherwise a control at
      // (8, 2) before a start at (10, 5) mirrors to (12, 8), which keeps the join smooth.
      c1 = follows ? reflect(last_cubic_control_, from) : from;
    } else {
      c1 = point();
    }
    const auto c2 = c1 ? point() : std::nullopt;
    const auto p = c2 ? point() : std::nullopt;
    if (!p) return false;
    outline_.cubic_to(*c1, *c2, *p);
    last_cubic_control_ = *c2;
    return true;
  }

  bool quadratic_segment(bool smooth) {
    const Vec2 from = outline_.current();
    std::optional<Vec2> c;
    if (smooth) {
      const bool follows = previous_ == 'Q' || previous_ == 'T';
      c = follows ? reflect(last_quad_control_, from) : from;
    } else {
      c = point();
    }
    const auto p = c ? point() : std::nullopt;
    if (!p) return false;
    outline_.quadratic_to(*c, *p);
    // Stored for T too, where it was computed, so a run of T commands reflects each implied
    // control in turn.
    last_quad_control_ = *c;
    return true;
  }

  bool arc_segment() {
    const auto rx = in_.number();
    const auto ry = rx ? in_.number() : std::nullopt;
    const auto rotation = ry ? in_.number() : std::nullopt;
    // Flags may be written unspaced: after the rotation, "0110 5" is flags 0 and 1, then the
    // coordinates 10 and 5.
    const auto large = rotation ? in_.flag() : std::nullopt;
    const auto sweep = large ? in_.flag() : std::nullopt;
    const auto p = sweep ? point() : std::nullopt;
    if (!p) return false;
    outline_.arc_to(*rx, *ry, *rotation, *large, *sweep, *p);
    return true;
  }

  NumberScanner in_;
  OutlineBuilder& outline_;
  char command_ = '\0';
  bool relative_ = false;
  Vec2 base_;
  // The last control point of a cubic or a quadratic, for the smooth commands.
  Vec2 last_cubic_control_;
  Vec2 last_quad_control_;
  char previous_ = '\0';
};

}  // namespace

bool read_path_data(std::string_view data, OutlineBuilder& outline) {
  return PathReader(data, outline).read();
}

}  // namespace sorami
