// The segment form and back: what each conversion keeps, what it rebuilds, and its limits.
#include "geometry/segments.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/point_list.h"

namespace sorami {
namespace {

// Drives points_to_segments and segments_to_points with written-out lists, loaded by fill and read
// by contents. In segment form a pen-down point gives a line to the next point and the last point
// gives a closing dot, so other pen-up points leave no segment of their own. On the way back a
// line before the last segment writes its start and, unless the next segment begins at its end,
// that end twice: down, then up. The remaining tests pin empty lists and the two capacities.
struct RoundTripCase {
  std::string name;
  std::vector<PointRecord> points;
  std::vector<SegmentRecord> segments;
  std::vector<PointRecord> back;
};

struct Lists {
  PointList work;
  SegmentList segments;
};

// Records past the new count keep their old values, so a refilled list may only be read up to
// count, as contents does.
void fill(PointList& list, const std::vector<PointRecord>& points) {
  list.count = 0;
  for (const PointRecord& p : points) list.records[list.count++] = p;
}

std::vector<PointRecord> contents(const PointList& list) {
  return {list.records.begin(), list.records.begin() + list.count};
}

std::vector<SegmentRecord> contents(const SegmentList& list) {
  return {list.records.begin(), list.records.begin() + list.count};
}

TEST(Segments, RoundTripsKeepTheLinesAndRebuildTheForm) {
  // Strokes join on exact equality: a start at 20 continues a stroke that ended at 20, while
  // 20.000001 costs a release and a new press.
  const double gap = 20.0 + 0.000001;
  const RoundTripCase cases[] = {
      {"a lone point becomes a lone pen-up point", {{1, 5, 6}}, {{5, 6, 5, 6}}, {{0, 5, 6}}},
      {"one stroke comes back as it was",
       {{1, 0, 0}, {1, 10, 0}, {0, 10, 10}},
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 10, 10}},
       {{1, 0, 0}, {1, 10, 0}, {0, 10, 10}}},
      {"the end of a stroke other than the last is written twice",
       {{1, 0, 0}, {0, 10, 0}, {1, 20, 5}, {0, 30, 5}},
       {{0, 0, 10, 0}, {20, 5, 30, 5}, {30, 5, 30, 5}},
       {{1, 0, 0}, {1, 10, 0}, {0, 10, 0}, {1, 20, 5}, {0, 30, 5}}},
      {"a pen-up point between strokes is lost",
       {{1, 0, 0}, {0, 10, 0}, {0, 15, 15}, {1, 20, 5}, {0, 30, 5}},
       {{0, 0, 10, 0}, {20, 5, 30, 5}, {30, 5, 30, 5}},
       {{1, 0, 0}, {1, 10, 0}, {0, 10, 0}, {1, 20, 5}, {0, 30, 5}}},
      {"a second stroke that starts where the first ended joins it",
       {{1, 0, 0}, {0, 20, 0}, {1, 20, 0}, {0, 30, 5}},
       {{0, 0, 20, 0}, {20, 0, 30, 5}, {30, 5, 30, 5}},
       {{1, 0, 0}, {1, 20, 0}, {0, 30, 5}}},
      {"a doubled pen-down point releases and presses again",
       {{1, 0, 0}, {1, 0, 0}, {0, 10, 0}},
       {{0, 0, 0, 0}, {0, 0, 10, 0}, {10, 0, 10, 0}},
       {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 10, 0}}},
      {"a last point held down comes back released",
       {{1, 0, 0}, {1, 10, 0}},
       {{0, 0, 10, 0}, {10, 0, 10, 0}},
       {{1, 0, 0}, {0, 10, 0}}},
      {"a millionth of a pixel apart is a new stroke",
       {{1, 0, 0}, {0, 20, 0}, {1, gap, 0}, {0, 30, 5}},
       {{0, 0, 20, 0}, {gap, 0, 30, 5}, {30, 5, 30, 5}},
       {{1, 0, 0}, {1, 20, 0}, {0, 20, 0}, {1, gap, 0}, {0, 30, 5}}},
  };
  auto lists = std::make_unique<Lists>();
  for (const RoundTripCase& c : cases) {
    fill(lists->work, c.points);
    // Ends the test on failure, because the checks below would otherwise read segments that an
    // earlier case may have left.
    ASSERT_TRUE(points_to_segments(lists->work, lists->segments)) << c.name;
    EXPECT_EQ(contents(lists->segments), c.segments) << c.name;
    EXPECT_TRUE(segments_to_points(lists->segments, lists->work)) << c.name;
    EXPECT_EQ(contents(lists->work), c.back) << c.name;
  }
}

TEST(Segments, EmptyListsStayEmpty) {
  auto lists = std::make_unique<Lists>();
  // A marker value: it survives only if the refused conversion leaves the list alone.
  lists->segments.count = 3;
  EXPECT_FALSE(points_to_segments(lists->work, lists->segments));
  EXPECT_EQ(lists->segments.count, 3) << "an empty work buffer changes nothing";

  // The other direction treats empty input as success: no segments clear the point placed here and
  // return true.
  fill(lists->work, {{1, 1, 1}});
  lists->segments.count = 0;
  EXPECT_TRUE(segments_to_points(lists->segments, lists->work));
  EXPECT_EQ(lists->work.count, 0);
}

// The last segment writes only its start, pen up: {30, 0, 40, 0} becomes {0, 30, 0} and 40 is
// gone. A list must therefore end with a dot for its last stroke to come back whole.
TEST(Segments, ALastSegmentThatIsNoDotLosesItsEnd) {
  auto lists = std::make_unique<Lists>();
  lists->segments.records[0] = {0, 0, 20, 0};
  lists->segments.records[1] = {30, 0, 40, 0};
  lists->segments.count = 2;
  segments_to_points(lists->segments, lists->work);
  EXPECT_EQ(contents(lists->work),
            (std::vector<PointRecord>{{1, 0, 0}, {1, 20, 0}, {0, 20, 0}, {0, 30, 0}}));
}

TEST(Segments, PointsThatWouldNotFitLeaveTheWorkBufferUnchanged) {
  auto lists = std::make_unique<Lists>();
  // Separate strokes give three points each, dots two, and the closing dot one.
  const auto separate_strokes = [&](int strokes, int dots) {
    // Strokes run from j * 10 to j * 10 + 5 and the dots have their own x at y = 9, so no segment
    // starts where the one before it ended. No join saves a point, which keeps the counts exact.
    for (int j = 0; j < strokes; ++j) lists->segments.records[j] = {j * 10.0, 0, j * 10.0 + 5, 0};
    for (int j = strokes; j < strokes + dots; ++j)
      lists->segments.records[j] = {j * 1.0, 9, j * 1.0, 9};
    lists->segments.records[strokes + dots] = {0, 50, 0, 50};
    lists->segments.count = strokes + dots + 1;
  };
  fill(lists->work, {{1, 1, 1}, {0, 2, 2}});
  // 3332 * 3 + 2 * 2 + 1 = 10001 points against a capacity of 10000; the refusal must come before
  // anything is written.
  separate_strokes(3332, 2);  // one point too many
  EXPECT_FALSE(segments_to_points(lists->segments, lists->work));
  EXPECT_EQ(contents(lists->work), (std::vector<PointRecord>{{1, 1, 1}, {0, 2, 2}}));

  // 3333 * 3 + 1 = 10000 points fill the buffer exactly, with the closing dot in the last record.
  separate_strokes(3333, 0);
  EXPECT_TRUE(segments_to_points(lists->segments, lists->work));
  EXPECT_EQ(lists->work.count, kPointCapacity);
  EXPECT_EQ(lists->work.records[kPointCapacity - 1], (PointRecord{0, 0, 50}));
}

// All points are down, so 10000 points give 9999 lines and one closing dot. The segment list needs
// at least as many records as the point list.
TEST(Segments, AFullWorkBufferFitsTheSegmentList) {
  auto lists = std::make_unique<Lists>();
  for (int i = 0; i < kPointCapacity; ++i) lists->work.records[i] = {1, i * 1.0, 0};
  lists->work.count = kPointCapacity;
  ASSERT_TRUE(points_to_segments(lists->work, lists->segments));
  EXPECT_EQ(lists->segments.count, kSegmentCapacity);
  EXPECT_EQ(lists->segments.records[kSegmentCapacity - 1], (SegmentRecord{9999, 0, 9999, 0}));
}

}  // namespace
}  // namespace sorami
