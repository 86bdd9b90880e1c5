// The eraser: its strict square, the pieces it leaves, its limits, and the computed runs
// against a direct walk of every sample.
#include "tools/eraser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "../geometry/walk_reference.h"
#include "document/document.h"
#include "document/saturate.h"
#include "geometry/pieces.h"
#include "geometry/segments.h"
#include "point_printing.h"
#include "services_fixture.h"

namespace sorami {
namespace {

struct EraserTest : ::testing::Test, ServicesFixture {
  std::unique_ptr<PointList> work = std::make_unique<PointList>();
  std::unique_ptr<GeometryLists> lists = std::make_unique<GeometryLists>();

  EraserTest() { load_test_beep(); }

  void set_points(const std::vector<PointRecord>& points) {
    work->count = 0;
    for (const PointRecord& p : points) work->records[work->count++] = p;
  }
  std::vector<PointRecord> points() const {
    return {work->records.begin(), work->records.begin() + work->count};
  }
};

TEST(EraserHit, TheSquareIsStrictOnEverySide) {
  struct HitCase {
    int h, px, py;
    bool hit;
  };
  const HitCase cases[] = {
      {2, 49, 10, true},   {2, 51, 10, true},    {2, 48, 10, false},  {2, 52, 10, false},
      {2, 50, 8, false},   {2, 50, 11, true},    {64, -13, 10, true}, {64, -14, 10, false},
      {64, 113, 73, true}, {64, 114, 10, false},
  };
  for (const HitCase& c : cases) {
    EXPECT_EQ(eraser_hit(50, 10, c.px, c.py, c.h), c.hit) << c.h << ": " << c.px << "," << c.py;
  }
}

// A stroke far from the pointer follows each case, so that the closing dot stays out of it.
TEST_F(EraserTest, StrokesAreCutWhereTheyEnterAndLeaveTheSquare) {
  struct PieceCase {
    const char* name;
    int h;
    std::vector<PointRecord> stroke;
    std::vector<PointRecord> left;
  };
  const PieceCase cases[] = {
      {"h = 8",
       8,
       {{1, 0, 10}, {0, 100, 10}},
       {{1, 0, 10}, {1, 43, 10}, {0, 43, 10}, {1, 58, 10}, {1, 100, 10}, {0, 100, 10}}},
      {"h = 2",
       2,
       {{1, 0, 10}, {0, 100, 10}},
       {{1, 0, 10}, {1, 49, 10}, {0, 49, 10}, {1, 52, 10}, {1, 100, 10}, {0, 100, 10}}},
      {"the end is never sampled",
       8,
       {{1, 0, 10}, {0, 57, 10}, {0, 200, 200}},
       {{1, 0, 10}, {1, 43, 10}, {0, 43, 10}}},
      {"a start under the square that never leaves it", 8, {{1, 45, 10}, {0, 55, 12}}, {}},
      {"shorter than two pixels, start outside",
       8,
       {{1, 41.5, 10}, {0, 42.9, 11}},
       {{1, 41.5, 10}, {1, 42.9, 11}, {0, 42.9, 11}}},
      {"shorter than two pixels, start inside", 8, {{1, 43.5, 10}, {0, 42.2, 11}}, {}},
      {"a dot", 8, {{1, 50, 10}, {0, 50, 10}}, {}},
  };
  for (const PieceCase& c : cases) {
    settings.eraser_half_size = c.h;
    std::vector<PointRecord> drawing = c.stroke;
    drawing.push_back({1, 500, 500});
    drawing.push_back({0, 510, 500});
    set_points(drawing);
    erase_at(*work, *lists, services, 50, 10);
    std::vector<PointRecord> expected = c.left;
    expected.push_back({1, 500, 500});
    expected.push_back({0, 510, 500});
    EXPECT_EQ(points(), expected) << c.name;
  }
}

TEST_F(EraserTest, ACallFarFromEveryStrokeStillRebuildsAndRepaints) {
  set_points({{1, 0, 0}, {0, 10, 0}, {0, 15, 15}, {1, 20, 5}, {0, 30, 5}});
  erase_at(*work, *lists, services, 500, 500);
  EXPECT_EQ(points(),
            (std::vector<PointRecord>{{1, 0, 0}, {1, 10, 0}, {0, 10, 0}, {1, 20, 5}, {0, 30, 5}}));
  EXPECT_EQ(fake.repaint_requests(), 1);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(EraserTest, AnEmptyWorkBufferIsLeftAlone) {
  erase_at(*work, *lists, services, 50, 10);
  EXPECT_EQ(work->count, 0);
  EXPECT_EQ(fake.repaint_requests(), 0);
}

// Covering the last point drops the closing dot with it: the last piece is still drawn.
TEST_F(EraserTest, ThePieceBeforeAnErasedLastPointStaysALine) {
  set_points({{1, 0, 10}, {0, 45, 10}});
  erase_at(*work, *lists, services, 50, 10);
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 0, 10}, {0, 43, 10}}));

  set_points({{1, 0, 10}, {0, 0, 10}, {1, 30, 30}, {0, 50, 10}});
  erase_at(*work, *lists, services, 50, 10);
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 0, 10}, {0, 0, 10}, {1, 30, 30}, {0, 43, 17}}));

  // A dot left last stays a dot.
  set_points({{1, 0, 10}, {0, 0, 10}, {1, 50, 10}, {0, 51, 11}});
  erase_at(*work, *lists, services, 50, 10);
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 0, 10}, {0, 0, 10}, {0, 0, 10}}));

  set_points({{1, 50, 10}, {0, 51, 11}});
  erase_at(*work, *lists, services, 50, 10);
  EXPECT_EQ(work->count, 0) << "nothing left to keep";
}

TEST_F(EraserTest, AResultThatWouldNotFitBeepsAndKeepsTheDrawing) {
  struct FullCase {
    const char* name;
    bool crossing;
  };
  for (const FullCase c : {FullCase{"too many pieces", true}, FullCase{"too many points", false}}) {
    // Crossing: one stroke zigzagging through the square, two pieces per segment. Otherwise
    // two-point strokes away from it, which come back as three points each.
    for (int i = 0; i < kPointCapacity; ++i) {
      work->records[i] = c.crossing ? PointRecord{1, i % 2 ? 100.0 : 0.0, 10.0 + i % 3}
                                    : PointRecord{static_cast<std::uint8_t>(i % 2 ? 0 : 1),
                                                  200.0 + i % 2, 100.0 + i};
    }
    work->count = kPointCapacity;
    const std::vector<PointRecord> before = points();
    const int beeps_before = beeps();
    erase_at(*work, *lists, services, 50, 10);
    EXPECT_EQ(points(), before) << c.name;
    EXPECT_EQ(beeps(), beeps_before + 1) << c.name;
  }
  EXPECT_EQ(fake.repaint_requests(), 0);
}

TEST_F(EraserTest, LongSegmentsAreCutWithoutWalkingThem) {
  // 2^30 steps of exactly one pixel each: a walk would take seconds.
  const double half = 536870912.0;
  set_points({{1, 50 - half, 10}, {0, 50 + half, 10}, {1, 500, 500}, {0, 510, 500}});
  erase_at(*work, *lists, services, 50, 10);
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 50 - half, 10},
                                                {1, 43, 10},
                                                {0, 43, 10},
                                                {1, 58, 10},
                                                {1, 50 + half, 10},
                                                {0, 50 + half, 10},
                                                {1, 500, 500},
                                                {0, 510, 500}}));
}

TEST_F(EraserTest, CoordinatesFarBeyondThirtyTwoBitsNeitherOverflowNorHang) {
  const double inf = std::numeric_limits<double>::infinity();
  set_points({{1, -1e300, 10},
              {1, 1e300, 10},
              {1, -inf, 10},
              {1, 50, 10},
              {1, std::nan(""), 10},
              {0, 2147483647.5, -2147483648.5}});
  settings.eraser_half_size = 64;
  erase_at(*work, *lists, services, 2147483647, -2147483647 - 1);
  EXPECT_EQ(fake.repaint_requests(), 1);
  ASSERT_GT(work->count, 0);
}

// The eraser as described: every sample of every segment walked and tested in order.
void walk_segment(const SegmentRecord& s, int ex, int ey, int h, std::vector<SegmentRecord>& out) {
  const auto hit = [&](double x, double y) {
    return eraser_hit(ex, ey, saturate_to_int32(x), saturate_to_int32(y), h);
  };
  if (is_dot(s)) {
    if (!hit(s.x1, s.y1)) out.push_back(s);
    return;
  }
  const double dx = s.x2 - s.x1;
  const double dy = s.y2 - s.y1;
  const std::int64_t n = std::max(std::abs(std::int64_t{saturate_to_int32(dx)}),
                                  std::abs(std::int64_t{saturate_to_int32(dy)}));
  bool in_run = false;
  SegmentRecord piece;
  for (std::int64_t k = 0; k < std::max<std::int64_t>(n, 1); ++k) {
    double x = s.x1;
    double y = s.y1;
    if (k > 0) {
      x = static_cast<double>(k) * dx / static_cast<double>(n) + s.x1;
      y = static_cast<double>(k) * dy / static_cast<double>(n) + s.y1;
    }
    const bool inside = hit(x, y);
    if (!inside && !in_run) {
      piece.x1 = x;
      piece.y1 = y;
      in_run = true;
    } else if (inside && in_run) {
      piece.x2 = x;
      piece.y2 = y;
      out.push_back(piece);
      in_run = false;
    }
  }
  if (in_run) {
    piece.x2 = s.x2;
    piece.y2 = s.y2;
    out.push_back(piece);
  }
}

TEST_F(EraserTest, ComputedRunsMatchTheWalkOnRandomDrawings) {
  RandomDrawing random(977);
  const auto pick = [&](int lo, int hi) { return random.pick(lo, hi); };
  const auto coordinate = [&](int lo, int hi) { return random.coordinate(lo, hi); };
  const int half_sizes[] = {2, 4, 8, 16, 32, 64};
  auto reference = std::make_unique<GeometryLists>();
  auto expected = std::make_unique<PointList>();
  for (int drawing = 0; drawing < 400; ++drawing) {
    const int h = half_sizes[pick(0, 5)];
    settings.eraser_half_size = h;
    // Pointers near 0 too, where cutting toward zero differs from rounding down.
    const int ex = pick(0, 1) ? pick(-3, 3) : pick(-200, 200);
    const int ey = pick(0, 1) ? pick(-3, 3) : pick(-200, 200);
    work->count = pick(1, 120);
    for (int i = 0; i < work->count; ++i) {
      // Points on and around the square's sides, and points further away.
      const int side_x = ex + (pick(0, 1) ? h : -h);
      const int side_y = ey + (pick(0, 1) ? h : -h);
      const bool near_side = pick(0, 1) == 0;
      const double x =
          near_side ? coordinate(side_x - 3, side_x + 3) : coordinate(ex - 300, ex + 300);
      const double y =
          near_side ? coordinate(side_y - 3, side_y + 3) : coordinate(ey - 300, ey + 300);
      work->records[i] = {static_cast<std::uint8_t>(pick(0, 4) == 0 ? 0 : 1), x, y};
    }
    walked_result(*work, *reference, *expected,
                  [&](const SegmentRecord& s, std::vector<SegmentRecord>& pieces) {
                    walk_segment(s, ex, ey, h, pieces);
                  });

    erase_at(*work, *lists, services, ex, ey);
    ASSERT_EQ(points(), (std::vector<PointRecord>(expected->records.begin(),
                                                  expected->records.begin() + expected->count)))
        << "drawing " << drawing;
  }
}

}  // namespace
}  // namespace sorami
