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
       {{1, 0, 10}, {1, 43, 10}, {0, 43, 10}, {1, 58, 10}, {0, 100, 10}}},
      {"h = 2",
       2,
       {{1, 0, 10}, {0, 100, 10}},
       {{1, 0, 10}, {1, 49, 10}, {0, 49, 10}, {1, 52, 10}, {0, 100, 10}}},
      {"the end is never sampled",
       8,
       {{1, 0, 10}, {0, 57, 10}, {0, 200, 200}},
       {{1, 0, 10}, {0, 43, 10}, {0, 200, 200}}},
      {"a start under the square that never leaves it", 8, {{1, 45, 10}, {0, 55, 12}}, {}},
      {"shorter than two pixels, start outside",
       8,
       {{1, 41.5, 10}, {0, 42.9, 11}},
       {{1, 41.5, 10}, {0, 42.9, 11}}},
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

TEST_F(EraserTest, ACallFarFromEveryStrokeChangesNoPoint) {
  // Pen bytes other than 0 and 1, a pointer move between strokes and a last stroke still
  // open are all kept as they are.
  const std::vector<PointRecord> drawing{{1, 0, 0},   {2, 10, 0}, {0, 10, 0},
                                         {0, 15, 15}, {1, 20, 5}, {1, 30, 5}};
  set_points(drawing);
  erase_at(*work, *lists, services, 500, 500);
  EXPECT_EQ(points(), drawing);
  EXPECT_EQ(fake.repaint_requests(), 1);
  EXPECT_EQ(beeps(), 0);
}

// 100 strokes of 99 points: a small erase rewrites the one stroke it cuts and no other.
TEST_F(EraserTest, OnlyTheStrokesTheSquareCutsChange) {
  for (int stroke = 0; stroke < 100; ++stroke) {
    for (int i = 0; i < 99; ++i) {
      work->records[work->count++] = {static_cast<std::uint8_t>(i < 98 ? 1 : 0), 10.0 + 5 * i,
                                      10.0 + 20 * stroke};
    }
  }
  const std::vector<PointRecord> before = points();
  settings.eraser_half_size = 2;
  erase_at(*work, *lists, services, 250, 10 + 20 * 50);  // on stroke 50, between two points
  const int cut_first = 50 * 99;
  ASSERT_EQ(work->count, 9900 + 2);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + cut_first, work->records.begin()));
  EXPECT_TRUE(std::equal(before.begin() + cut_first + 99, before.end(),
                         work->records.begin() + cut_first + 99 + 2));
  EXPECT_EQ(work->records[cut_first + 48], (PointRecord{1, 249, 1010}));
  EXPECT_EQ(work->records[cut_first + 49], (PointRecord{0, 249, 1010}));
  EXPECT_EQ(work->records[cut_first + 50], (PointRecord{1, 252, 1010}));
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
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 0, 10}, {0, 0, 10}}));

  set_points({{1, 50, 10}, {0, 51, 11}});
  erase_at(*work, *lists, services, 50, 10);
  EXPECT_EQ(work->count, 0) << "nothing left to keep";
}

// Each case fills the list to its capacity; the pointer is at (50, 10) with h = 8.
TEST_F(EraserTest, OnlyAResultThatTrulyDoesNotFitIsRefused) {
  struct FullCase {
    const char* name;
    // Two-point strokes away from the square, and what comes first.
    std::vector<PointRecord> first;
    bool refused;
    int count_after;
  };
  const FullCase cases[] = {
      {"a stroke zigzagging through the square, two pieces per segment", {}, true, kPointCapacity},
      {"a stroke cut in two, three points more", {{1, 0, 10}, {0, 100, 10}}, true, kPointCapacity},
      {"a stroke erased whole", {{1, 45, 10}, {0, 55, 12}}, false, kPointCapacity - 2},
      {"the square beside every stroke", {{1, 0, 300}, {0, 100, 300}}, false, kPointCapacity},
  };
  for (const FullCase& c : cases) {
    work->count = 0;
    if (c.first.empty()) {
      for (int i = 0; i < kPointCapacity; ++i) {
        work->records[work->count++] = {1, i % 2 ? 100.0 : 0.0, 10.0 + i % 3};
      }
    } else {
      for (const PointRecord& p : c.first) work->records[work->count++] = p;
      for (int i = 0; work->count < kPointCapacity; ++i) {
        work->records[work->count++] = {static_cast<std::uint8_t>(i % 2 ? 0 : 1), 200.0 + i % 2,
                                        100.0 + i};
      }
    }
    const std::vector<PointRecord> before = points();
    const int beeps_before = beeps();
    erase_at(*work, *lists, services, 50, 10);
    EXPECT_EQ(beeps(), beeps_before + (c.refused ? 1 : 0)) << c.name;
    EXPECT_EQ(work->count, c.count_after) << c.name;
    if (c.refused) {
      EXPECT_EQ(points(), before) << c.name;
    }
  }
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

// The lists the walked result is built in.
struct WalkLists {
  std::unique_ptr<GeometryLists> geometry = std::make_unique<GeometryLists>();
  std::unique_ptr<PointList> stroke = std::make_unique<PointList>();
  std::unique_ptr<PointList> walked = std::make_unique<PointList>();
};

// The eraser's result from the walk, stroke by stroke: a stroke every segment of which the
// walk keeps whole keeps its points, one of which only the closing point is left goes, and any
// other is replaced by the points of its pieces, closed once.
void erased_by_walk(const PointList& work, int ex, int ey, int h, WalkLists& lists,
                    PointList& expected) {
  const auto walk = [&](const SegmentRecord& s, std::vector<SegmentRecord>& pieces) {
    walk_segment(s, ex, ey, h, pieces);
  };
  expected.count = 0;
  for (int first = 0; first < work.count;) {
    int end = first;
    while (end < work.count - 1 && work.records[end].pen != 0) ++end;
    ++end;
    PointList& stroke = *lists.stroke;
    stroke.count = 0;
    for (int i = first; i < end; ++i) stroke.records[stroke.count++] = work.records[i];
    first = end;

    SegmentList& segments = lists.geometry->segment_copy;
    points_to_segments(stroke, segments);
    std::vector<SegmentRecord> pieces;
    for (int j = 0; j < segments.count; ++j) walk(segments.records[j], pieces);
    const std::vector<SegmentRecord> whole(segments.records.begin(),
                                           segments.records.begin() + segments.count);
    if (pieces == whole) {
      for (int i = 0; i < stroke.count; ++i) expected.records[expected.count++] = stroke.records[i];
      continue;
    }
    if (segments.count > 1 && pieces.size() == 1 && pieces[0] == whole.back()) continue;
    walked_result(stroke, *lists.geometry, *lists.walked, walk);
    // Closed once where the segment form closes a stroke that ends in a dot twice.
    PointList& walked = *lists.walked;
    if (walked.count >= 2 && walked.records[walked.count - 1].pen == 0 &&
        walked.records[walked.count - 1] == walked.records[walked.count - 2]) {
      --walked.count;
    }
    for (int i = 0; i < lists.walked->count; ++i) {
      expected.records[expected.count++] = lists.walked->records[i];
    }
  }
}

// Pointers near 0, where cutting toward zero differs from rounding down, and within the
// square's size of either end of the 32-bit range, where the coordinates saturate.
TEST_F(EraserTest, ComputedRunsMatchTheWalkOnRandomDrawings) {
  RandomDrawing random(977);
  const auto pick = [&](int lo, int hi) { return random.pick(lo, hi); };
  const auto coordinate = [&](int lo, int hi) { return random.coordinate(lo, hi); };
  const auto pointer = [&] {
    switch (pick(0, 3)) {
      case 0:
        return pick(-3, 3);
      case 1:
        return pick(-200, 200);
      case 2:
        return std::numeric_limits<std::int32_t>::max() - pick(0, 70);
      default:
        return std::numeric_limits<std::int32_t>::min() + pick(0, 70);
    }
  };
  const int half_sizes[] = {2, 4, 8, 16, 32, 64};
  WalkLists reference;
  auto expected = std::make_unique<PointList>();
  for (int drawing = 0; drawing < 800; ++drawing) {
    const int h = half_sizes[pick(0, 5)];
    settings.eraser_half_size = h;
    const int ex = pointer();
    const int ey = pointer();
    work->count = pick(1, 120);
    for (int i = 0; i < work->count; ++i) {
      // Points on and around the square's sides, and points further away.
      const int side_x = pick(0, 1) ? h : -h;
      const int side_y = pick(0, 1) ? h : -h;
      const bool near_side = pick(0, 1) == 0;
      const double x =
          ex + (near_side ? coordinate(side_x - 3, side_x + 3) : coordinate(-300, 300));
      const double y =
          ey + (near_side ? coordinate(side_y - 3, side_y + 3) : coordinate(-300, 300));
      work->records[i] = {static_cast<std::uint8_t>(pick(0, 4) == 0 ? 0 : 1), x, y};
    }
    erased_by_walk(*work, ex, ey, h, reference, *expected);

    erase_at(*work, *lists, services, ex, ey);
    ASSERT_EQ(points(), (std::vector<PointRecord>(expected->records.begin(),
                                                  expected->records.begin() + expected->count)))
        << "drawing " << drawing << ", pointer " << ex << "," << ey << ", h " << h;
  }
}

}  // namespace
}  // namespace sorami
