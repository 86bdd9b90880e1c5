// The vertices a replay holds at: the turn test agrees with the cosine of the two lengths on
// random polylines, on turns within a hair of the threshold, and on lengths so small or so
// large that their squares leave the range of a double.
#include "drawout/frame_holds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>

namespace sorami {
namespace {

bool turns_sharply(const PointRecord& a, const PointRecord& b, const PointRecord& c) {
  const double ix = b.x - a.x;
  const double iy = b.y - a.y;
  const double ox = c.x - b.x;
  const double oy = c.y - b.y;
  const double lengths = std::hypot(ix, iy) * std::hypot(ox, oy);
  if (lengths == 0.0) return false;
  return (ix * ox + iy * oy) / lengths < std::cos(kSharpTurnDegrees * std::numbers::pi / 180.0);
}

// One stroke: every inner vertex holds exactly when it turns sharply.
void expect_holds_as_the_cosine_says(const PointList& list) {
  for (int i = 1; i + 1 < list.count; ++i) {
    ASSERT_EQ(holds_at(list, i, kPenDown),
              turns_sharply(list.records[i - 1], list.records[i], list.records[i + 1]))
        << "vertex " << i << " at " << list.records[i].x << ", " << list.records[i].y;
  }
}

TEST(FrameHolds, SharpTurnsAreTheOnesTheCosineFinds) {
  auto list = std::make_unique<PointList>();
  std::mt19937 random(7);
  const double turn = kSharpTurnDegrees * std::numbers::pi / 180.0;
  for (const double scale : {1.0, 1e-160, 1e-300, 1e150, 1e300}) {
    std::uniform_real_distribution<double> length(0.0, 40.0);
    std::uniform_real_distribution<double> jitter(-1e-12, 1e-12);
    std::uniform_int_distribution<int> kind(0, 3);
    double x = 0;
    double y = 0;
    double heading = 0;
    list->count = kPointCapacity;
    for (PointRecord& p : list->records) {
      p = {kPenDown, x, y};
      const int k = kind(random);
      // A random turn, one within a hair of the threshold either way, or a whole-pixel step.
      heading += k == 0   ? length(random)
                 : k == 1 ? turn + jitter(random)
                 : k == 2 ? -turn + jitter(random)
                          : std::numbers::pi / 2 * kind(random);
      const double d = k == 3 ? std::round(length(random)) : length(random);
      x += scale * d * std::cos(heading);
      y += scale * d * std::sin(heading);
    }
    SCOPED_TRACE(scale);
    expect_holds_as_the_cosine_says(*list);
  }
}

}  // namespace
}  // namespace sorami
