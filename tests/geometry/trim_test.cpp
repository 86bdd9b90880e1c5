// Trimming to the frame: the frame's numbers, the cut pieces, the key function's boxes, and the
// computed runs against a direct walk of every sample.
#include "geometry/trim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "document/saturate.h"
#include "geometry/pieces.h"
#include "geometry_fixture.h"
#include "walk_reference.h"

namespace sorami {
namespace {

using TrimTest = GeometryTest;

// Checks the trim from its parts up to whole drawings: first the integer frame and the inside
// test, then trim_to_frame through the fixture's trim(), which rewrites the work buffer. A segment
// is treated as samples about a pixel apart along its longer axis, and runs of inside samples
// become the new pieces. Hand-made cases pin the cut points, the refusals and extreme coordinates.
// The last test compares the computed runs with walk_segment, which visits each sample, on random
// drawings.
TEST(Rect, BoundsAreCutTowardZero) {
  struct FrameCase {
    Vec2 offset;
    Rect frame;
  };
  // The frame lies 8 inside the canvas frame of 50, 50, 850, 478 and moves against the offset: 58
  // - 60.5 = -2.5, cut to -2.
  const FrameCase cases[] = {
      {{0, 0}, {58, 58, 842, 470}},
      {{-10.5, 0}, {68, 58, 852, 470}},   // 68.5 and 852.5
      {{0.5, -0.5}, {57, 58, 841, 470}},  // 57.5 and 470.5
      {{60.5, 0}, {-2, 58, 781, 470}},    // -2.5 goes to -2, not -3
  };
  for (const FrameCase& c : cases) {
    EXPECT_EQ(trim_frame(800, 428, c.offset), c.frame) << c.offset.x << "," << c.offset.y;
  }
}

// The bounds themselves count as outside: for 58 to 842 the inside columns are 59 to 841.
TEST(Rect, OnlyStrictlyInsideIsInside) {
  EXPECT_TRUE(outside_frame({58, 100}, {58, 58, 842, 470}));
  EXPECT_FALSE(outside_frame({59, 100}, {58, 58, 842, 470}));
  EXPECT_FALSE(outside_frame({841, 469}, {58, 58, 842, 470}));
  EXPECT_TRUE(outside_frame({842, 100}, {58, 58, 842, 470}));
  EXPECT_TRUE(outside_frame({100, 470}, {58, 58, 842, 470}));
}

TEST_F(TrimTest, SegmentsAreCutAtTheFirstSampleInsideAndOutside) {
  struct CutCase {
    const char* name;
    std::vector<PointRecord> stroke;
    std::vector<PointRecord> trimmed;
  };
  // Entering from 0 to 100 takes 100 steps of one pixel, and 59 is the first sample inside. In the
  // 842.5 case 742.5 is cut to 742 steps, so the last sample is 100 + 741 * 742.5 / 742 =
  // 841.4993, still inside, and the true end is kept.
  const CutCase cases[] = {
      {"58.9 cuts to 58, on the bound", {{1, 58.9, 100}, {0, 58.9, 200}}, {}},
      {"entering from the left", {{1, 0, 100}, {0, 100, 100}}, {{1, 59, 100}, {0, 100, 100}}},
      // The closing dot at 900 is cut away; the piece before it stays a drawn line.
      {"leaving on the right", {{1, 100, 100}, {0, 900, 100}}, {{1, 100, 100}, {0, 842, 100}}},
      {"a stroke wholly inside keeps its lines",
       {{1, 100, 100}, {1, 200, 150}, {0, 300, 100}},
       {{1, 100, 100}, {1, 200, 150}, {0, 300, 100}}},
      {"a stroke wholly outside goes", {{1, 0, 0}, {1, 40, 30}, {0, 900, 20}}, {}},
      {"a dot on the frame line goes", {{1, 58, 100}, {0, 58, 100}}, {}},
      // The end is never sampled: the last sample, 841, is inside.
      {"a last sample inside keeps the end a step outside",
       {{1, 100, 100}, {0, 842.5, 100}},
       {{1, 100, 100}, {0, 842.5, 100}}},
      {"shorter than a pixel survives when its start is inside",
       {{1, 100.2, 100.2}, {0, 100.9, 100.9}},
       {{1, 100.2, 100.2}, {0, 100.9, 100.9}}},
  };
  for (const CutCase& c : cases) {
    doc->work_buffer.count = 0;
    for (const PointRecord& p : c.stroke) doc->work_buffer.records[doc->work_buffer.count++] = p;
    trim();
    EXPECT_EQ(points(), c.trimmed) << c.name;
  }
  // Done is reported for each case, also where nothing was removed or nothing is left.
  EXPECT_EQ(cuts, static_cast<int>(std::size(cases)));
  EXPECT_EQ(too_large, 0);
}

// An offset of -10.5 puts the left bound at 58 + 10.5 = 68.5, cut to 68, so the first sample
// inside is 69. The offset is the active layer's.
TEST_F(TrimTest, TheFrameFollowsTheLayerOffset) {
  doc->active_layer = 2;
  doc->layer_offset[2] = {-10.5, 0};
  set_points({{1, 0, 100}, {0, 100, 100}});
  trim();
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 69, 100}, {0, 100, 100}}));
}

// An empty buffer must give a result other than Done.
TEST_F(TrimTest, AnEmptyWorkBufferIsNotRepainted) {
  trim();
  EXPECT_EQ(cuts, 0);
  EXPECT_EQ(doc->work_buffer.count, 0);
}

TEST_F(TrimTest, AResultThatWouldNotFitBeepsAndKeepsTheDrawing) {
  // Two-point strokes come back as three points each.
  PointList& work = doc->work_buffer;
  // 5000 strokes, one pixel long and one pixel apart, all inside the frame. None join, so the
  // result needs 4999 * 3 + 2 = 14999 points, over the capacity of 10000.
  for (int i = 0; i < kPointCapacity; i += 2) {
    work.records[i] = {1, 100.0 + (i % 600), 100.0 + i / 600};
    work.records[i + 1] = {0, 101.0 + (i % 600), 100.0 + i / 600};
  }
  work.count = kPointCapacity;
  const std::vector<PointRecord> before = points();
  trim();
  EXPECT_EQ(points(), before);
  EXPECT_EQ(too_large, 1);
  EXPECT_EQ(cuts, 0);
}

TEST_F(TrimTest, LongSegmentsAreCutWithoutWalkingThem) {
  // 2^30 steps of exactly one pixel each: a walk would take seconds.
  const double far = 1073741824.0;
  // The first line enters at step 2^30 - 41 (x = 59), the second leaves at step 742 (x = 842), so
  // both ends of a long run are tested.
  set_points({{1, 100 - far, 100}, {0, 100, 100}, {1, 100, 200}, {0, 100 + far, 200}});
  trim();
  EXPECT_EQ(points(),
            (std::vector<PointRecord>{
                {1, 59, 100}, {1, 100, 100}, {0, 100, 100}, {1, 100, 200}, {0, 842, 200}}));
}

// Infinite differences turn samples into NaN (0 * inf), so no exact points are expected here: only
// that the call returns, something is left and the list ends pen-up.
TEST_F(TrimTest, CoordinatesFarBeyondThirtyTwoBitsNeitherOverflowNorHang) {
  const double inf = std::numeric_limits<double>::infinity();
  set_points({{1, -1e300, 100},
              {1, 1e300, 100},
              {1, -inf, 200},
              {1, 300, 200},
              {1, std::nan(""), 300},
              {0, 1e15, 1e15}});
  trim();
  ASSERT_GT(doc->work_buffer.count, 0);
  EXPECT_EQ(doc->work_buffer.records[doc->work_buffer.count - 1].pen, 0);
}

// The trim as described: every sample of every segment walked and tested in order.
void walk_segment(const SegmentRecord& s, const Rect& f, std::vector<SegmentRecord>& out) {
  // Samples are cut to integers like the frame's bounds, so 58.9 counts as 58.
  const auto outside = [&](double x, double y) {
    return outside_frame({saturate_to_int32(x), saturate_to_int32(y)}, f);
  };
  if (is_dot(s)) {
    if (!outside(s.x1, s.y1)) out.push_back(s);
    return;
  }
  const double dx = s.x2 - s.x1;
  const double dy = s.y2 - s.y1;
  // Widened to 64 bits before abs, because the lowest 32-bit value has no positive counterpart in
  // 32 bits.
  const std::int64_t n = std::max(std::abs(std::int64_t{saturate_to_int32(dx)}),
                                  std::abs(std::int64_t{saturate_to_int32(dy)}));
  bool state = outside(s.x1, s.y1);
  // The segment's own start serves if it is inside; otherwise the first inside sample overwrites
  // it.
  SegmentRecord piece{s.x1, s.y1, 0, 0};
  for (std::int64_t l = 0; l < n; ++l) {
    // Multiplying before dividing decides the last bits of x and y, and the results are compared
    // for equality.
    const double x = s.x1 + static_cast<double>(l) * dx / static_cast<double>(n);
    const double y = s.y1 + static_cast<double>(l) * dy / static_cast<double>(n);
    const bool sample = outside(x, y);
    if (sample != state) {
      if (!sample) {
        piece.x1 = x;
        piece.y1 = y;
      } else {
        // The piece ends on the first sample outside, not the last one inside.
        piece.x2 = x;
        piece.y2 = y;
        out.push_back(piece);
      }
    }
    state = sample;
  }
  // Still inside after the last sample: the piece runs to the true end. With n = 0 this keeps a
  // segment shorter than a pixel whole.
  if (!state) {
    piece.x2 = s.x2;
    piece.y2 = s.y2;
    out.push_back(piece);
  }
}

TEST_F(TrimTest, ComputedRunsMatchTheWalkOnRandomDrawings) {
  RandomDrawing random(20240604);
  const auto pick = [&](int lo, int hi) { return random.pick(lo, hi); };
  const auto coordinate = [&](int lo, int hi) { return random.coordinate(lo, hi); };
  // The walk gets its own lists, apart from those trim() works with.
  auto reference = std::make_unique<GeometryLists>();
  auto expected = std::make_unique<PointList>();
  field.width = 480;
  field.height = 256;
  for (int drawing = 0; drawing < 300; ++drawing) {
    // Half and quarter steps give the bounds fractions of either sign to cut.
    doc->layer_offset[0] = {pick(-3, 3) * 0.5, pick(-3, 3) * 0.25};
    PointList& work = doc->work_buffer;
    work.count = pick(1, 120);
    for (int i = 0; i < work.count; ++i) {
      // Points around the frame's lines, so that segments enter, leave and run along them.
      const bool near_line = pick(0, 1) == 0;
      // For 480 x 256 the bounds without an offset are 58 and 522 across, 58 and 298 down. Adding
      // 464 or 240 moves the band 55 to 62 from one line to the opposite one.
      const double x = near_line ? coordinate(55, 62) + pick(0, 1) * 464 : coordinate(-100, 600);
      const double y = near_line ? coordinate(55, 62) + pick(0, 1) * 240 : coordinate(-100, 380);
      work.records[i] = {static_cast<std::uint8_t>(pick(0, 4) == 0 ? 0 : 1), x, y};
    }
    const Rect frame = trim_frame(480, 256, doc->layer_offset[0]);
    walked_result(work, *reference, *expected,
                  [&](const SegmentRecord& s, std::vector<SegmentRecord>& pieces) {
                    walk_segment(s, frame, pieces);
                  });

    // Runs after the walk, because it replaces the points that the walk reads.
    trim();
    ASSERT_EQ(points(), (std::vector<PointRecord>(expected->records.begin(),
                                                  expected->records.begin() + expected->count)))
        << "drawing " << drawing;
  }
}

}  // namespace
}  // namespace sorami
