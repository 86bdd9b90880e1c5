#include "pictures/svg_cut.h"

#include <algorithm>
#include <cmath>

namespace sorami {
namespace {

constexpr double kChangePrecision = 1.0 / 64.0;
// The callers choose the step from the lines' whole length; this only keeps a count an int.
constexpr double kMaxSamplesPerPiece = 1.0e8;

Vec2 between(Vec2 a, Vec2 b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Where between a (where the test is `at_a`) and b (where it is not) it changes. Far from the
// canvas the doubles are coarser than the precision: the halving stops after as many steps as
// a double has bits.
Vec2 change_between(Vec2 a, Vec2 b, bool at_a, const std::function<bool(Vec2)>& holds) {
  for (int k = 0; k < 64 && std::hypot(b.x - a.x, b.y - a.y) > kChangePrecision; ++k) {
    const Vec2 m = between(a, b, 0.5);
    if (holds(m) == at_a) {
      a = m;
    } else {
      b = m;
    }
  }
  return between(a, b, 0.5);
}

}  // namespace

void keep_where(const std::vector<Vec2>& line, double step, const std::function<bool(Vec2)>& holds,
                std::vector<std::vector<Vec2>>& kept) {
  if (line.empty()) return;
  bool inside = holds(line.front());
  std::vector<Vec2> run;
  if (inside) run.push_back(line.front());
  const auto close_run = [&] {
    if (run.size() >= 2) kept.push_back(std::move(run));
    run.clear();
  };
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec2 a = line[i];
    const Vec2 b = line[i + 1];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // A piece beyond the finite range (transforms multiplied past it) is no line.
    if (!std::isfinite(length)) {
      close_run();
      inside = false;
      continue;
    }
    const int samples =
        static_cast<int>(std::clamp(std::ceil(length / step), 1.0, kMaxSamplesPerPiece));
    Vec2 previous = a;
    for (int k = 1; k <= samples; ++k) {
      const Vec2 p = k == samples ? b : between(a, b, static_cast<double>(k) / samples);
      const bool now = holds(p);
      if (now != inside) {
        const Vec2 change = change_between(previous, p, inside, holds);
        run.push_back(change);
        if (inside) close_run();
        inside = now;
      }
      previous = p;
    }
    if (inside) run.push_back(b);
  }
  close_run();
}

}  // namespace sorami
