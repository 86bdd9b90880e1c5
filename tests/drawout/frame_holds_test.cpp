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

// Each case: where the stroke goes from (10, 0) after coming from (0, 0), the turn it makes, and
// whether the replay holds there. Literal numbers, so a changed threshold cannot hide.
struct TurnCase {
  double x, y;
  bool holds;
};

TEST(FrameHolds, OnlyTurnsOfMoreThanTwentyDegreesHold) {
  const TurnCase cases[] = {
      {20, 0, false},    // straight on
      {20, 3, false},    // 16.7 degrees
      {20, 3.6, false},  // 19.8 degrees
      {20, 3.7, true},   // 20.3 degrees
      {20, -4, true},    // 21.8 degrees the other way
      {10, 10, true},    // a right angle
      {0, 0, true},      // straight back
      {10, 0, false},    // no move out: no direction to turn to
  };
  for (const TurnCase& c : cases) {
    auto list = std::make_unique<PointList>();
    list->count = 4;
    list->records[0] = {kPenDown, 0, 0};
    list->records[1] = {kPenDown, 10, 0};
    list->records[2] = {kPenDown, c.x, c.y};
    list->records[3] = {kPenDown, c.x + 1, c.y};
    EXPECT_EQ(holds_at(*list, 1, kPenDown), c.holds) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace sorami
