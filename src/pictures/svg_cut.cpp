#include "pictures/svg_cut.h"

#include <algorithm>
#include <cmath>

namespace sorami {
namespace {

constexpr double kChangePrecision = 1.0 / 64.0;

Vec2 between(Vec2 a, Vec2 b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Where between a (where the test is `at_a`) and b (where it is not) it changes.
Vec2 change_between(Vec2 a, Vec2 b, bool at_a, const std::function<bool(Vec2)>& holds) {
  while (std::hypot(b.x - a.x, b.y - a.y) > kChangePrecision) {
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
    const int samples = std::max(1, static_cast<int>(std::ceil(length / step)));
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
