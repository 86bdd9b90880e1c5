// Simplification: the passes over a straight run, the angle and length tests, the pens that
// protect points, and the key functions' messages.
#include "geometry/simplify.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "geometry_fixture.h"

namespace sorami {
namespace {

using SimplifyTest = GeometryTest;

// Checks simplification as a walk over triples of points, where the middle one goes if the run
// through it is nearly straight, short and pen-down at all three. After a drop the triple's last
// point starts the next triple, so one pass thins a straight run by half and simplify repeats
// passes to get further. The tests load the work buffer through the fixture and hand over the
// scratch list beside it.
TEST_F(SimplifyTest, EachPassDropsEverySecondPointOfAStraightRun) {
  set_points({{1, 0, 0}, {1, 10, 0}, {1, 20, 0}, {1, 30, 0}, {1, 40, 0}, {0, 50, 0}});
  PointList& scratch = lists->scratch_list;
  EXPECT_TRUE(simplify_pass(doc->work_buffer, scratch, kFineThreshold));
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 0, 0}, {1, 20, 0}, {1, 40, 0}, {0, 50, 0}}));
  // The first pass took 10 and 30. The triple 0, 20, 40 is still shorter than 64, so 20 goes now;
  // 40 stays because the point after it is pen-up.
  EXPECT_TRUE(simplify_pass(doc->work_buffer, scratch, kFineThreshold));
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 0, 0}, {1, 40, 0}, {0, 50, 0}}));
  EXPECT_FALSE(simplify_pass(doc->work_buffer, scratch, kFineThreshold));

  set_points({{1, 0, 0}, {1, 10, 0}, {1, 20, 0}, {1, 30, 0}, {1, 40, 0}, {0, 50, 0}});
  EXPECT_TRUE(simplify(doc->work_buffer, scratch, kFineThreshold));
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 0, 0}, {1, 40, 0}, {0, 50, 0}}));
}

// Turns are in radians between the two legs: atan(1 / 10) = 0.0997 passes the fine threshold,
// atan(2 / 10) = 0.197 only the coarse one. The length limit is strict, so 63.9 goes and 64 stays.
TEST_F(SimplifyTest, TheMiddlePointGoesOnlyWhenStraightShortAndDown) {
  struct TripleCase {
    const char* name;
    PointRecord a, b, c;
    double t;
    bool dropped;
  };
  // In the first jump case the legs lean 0.05 to either side of straight up: the turn is 0.1, but
  // the raw difference of the angles is near 6.18 and has to be taken from a full turn.
  const TripleCase cases[] = {
      {"a turn of 0.0997", {1, 0, 0}, {1, 10, 0}, {1, 20, 1}, kFineThreshold, true},
      {"a turn of 0.197, fine", {1, 0, 0}, {1, 10, 0}, {1, 20, 2}, kFineThreshold, false},
      {"a turn of 0.197, coarse", {1, 0, 0}, {1, 10, 0}, {1, 20, 2}, kCoarseThreshold, true},
      {"across the jump from +pi to -pi",
       {1, 0, 0},
       {1, 0.5, -10},
       {1, 0, -20},
       kFineThreshold,
       true},
      // A turn 6.5e-7 above the threshold, which the full turn of 6.283184 (1.3e-6 short of
      // 2 pi) makes look just under it, on either side of the jump.
      {"just over the threshold across the jump, turning left",
       {1, 0, 0},
       {1, 0.749297072727, -9.971888181122},
       {1, -6.481728e-06, -19.943775875199},
       kFineThreshold,
       true},
      {"just over the threshold across the jump, turning right",
       {1, 0, 0},
       {1, -0.749297072727, -9.971888181122},
       {1, 6.481728e-06, -19.943775875199},
       kFineThreshold,
       true},
      {"80 long", {1, 0, 0}, {1, 40, 0}, {1, 80, 0}, kFineThreshold, false},
      {"just under 64", {1, 0, 0}, {1, 31.9, 0}, {1, 63.9, 0}, kFineThreshold, true},
      {"exactly 64", {1, 0, 0}, {1, 32, 0}, {1, 64, 0}, kFineThreshold, false},
      {"the first point up", {0, 0, 0}, {1, 10, 0}, {1, 20, 0}, kFineThreshold, false},
      {"the middle point up", {1, 0, 0}, {0, 10, 0}, {1, 20, 0}, kFineThreshold, false},
      {"the last point up", {1, 0, 0}, {1, 10, 0}, {0, 20, 0}, kFineThreshold, false},
      {"a pen byte of 2 from a file", {1, 0, 0}, {2, 10, 0}, {1, 20, 0}, kFineThreshold, false},
  };
  for (const TripleCase& c : cases) {
    // The added pen-up point protects c, since a triple that ends pen-up keeps its middle. Only b
    // can go, so the count is 3 or 4.
    set_points({c.a, c.b, c.c, {0, 500, 500}});
    const bool dropped = simplify(doc->work_buffer, lists->scratch_list, c.t);
    EXPECT_EQ(dropped, c.dropped) << c.name;
    EXPECT_EQ(doc->work_buffer.count, c.dropped ? 3 : 4) << c.name;
    EXPECT_EQ(doc->work_buffer.records[0], c.a) << c.name;
  }
}

// Two points have no middle one to test, so even a straight run under the coarse threshold reports
// no change.
TEST_F(SimplifyTest, ShortListsNeverChange) {
  set_points({{1, 0, 0}, {1, 10, 0}});
  EXPECT_FALSE(simplify(doc->work_buffer, lists->scratch_list, kCoarseThreshold));
  EXPECT_EQ(doc->work_buffer.count, 2);
  set_points({});
  EXPECT_FALSE(simplify(doc->work_buffer, lists->scratch_list, kCoarseThreshold));
  EXPECT_EQ(doc->work_buffer.count, 0);
}

TEST_F(SimplifyTest, AListEndingDownEndsWithItsLastPoint) {
  set_points({{1, 0, 0}, {1, 10, 0}, {1, 20, 0}});
  doc->work_buffer.records[3] = {1, 30, 0};  // beyond the count: never taken
  EXPECT_TRUE(simplify(doc->work_buffer, lists->scratch_list, kFineThreshold));
  // The last point keeps its pen of 1: simplifying does not close a stroke that was left open.
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 0, 0}, {1, 20, 0}}));
}

}  // namespace
}  // namespace sorami
