// The recorder's filter: what enters the work buffer and what it leaves out.
#include "document/recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace sorami {
namespace {

struct RecorderTest : ::testing::Test {
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  RecorderState recorder;
  RecordRule rule{4, 1000};  // the default threshold; the tick count now

  RecorderTest() { recorder.recorder_enabled = true; }

  bool record(int x, int y, std::uint8_t pen) {
    return record_point(*doc, recorder, rule, x, y, pen);
  }

  // A pointer move arriving after_ms after the last stored point; the clock has moved on to it.
  bool record_after(std::uint32_t after_ms, int x, int y, std::uint8_t pen) {
    rule.now += after_ms;
    recorder.pointer_event_time = recorder.last_record_time + after_ms;
    return record(x, y, pen);
  }
};

// Each case: the threshold, an offered point relative to the stored one, the time since that
// point was stored, and whether the new one is kept.
struct NearnessCase {
  std::int32_t threshold;
  int dx, dy;
  std::uint32_t after_ms;
  bool stored;
};

TEST_F(RecorderTest, NearPointsNeedTimeOrDistance) {
  const NearnessCase cases[] = {
      {4, 3, 0, 100, false},    // inside the square, too soon
      {4, 3, 0, 200, true},     // inside the square, but 150 ms have passed
      {4, 3, 0, 149, false},    // one millisecond too soon
      {4, 3, 0, 150, true},     // 150 ms is no longer too soon
      {4, 4, 0, 100, true},     // on the threshold: not near
      {4, 3, 10, 100, true},    // both axes must be near
      {4, 0, 3, 100, false},    // the vertical axis alike
      {4, 0, 4, 100, true},     // on the threshold vertically
      {4, 10, 3, 100, true},    // near vertically only
      {4, -3, -3, 100, false},  // left and up count as well
      {4, -4, 0, 100, true},    // on the threshold to the left
      {1, 0, 0, 100, false},    // threshold 1: only the same pixel is near
      {1, 1, 0, 100, true},     // threshold 1: the next pixel is not
  };

  for (const auto& c : cases) {
    doc->work_buffer.count = 0;
    recorder = {};
    recorder.recorder_enabled = true;
    rule.threshold = c.threshold;
    ASSERT_TRUE(record_after(0, 100, 100, 1));
    const bool stored = record_after(c.after_ms, 100 + c.dx, 100 + c.dy, 1);
    EXPECT_EQ(stored, c.stored) << c.threshold << ": " << c.dx << "," << c.dy << " after "
                                << c.after_ms;
    EXPECT_EQ(doc->work_buffer.count, c.stored ? 2 : 1);
  }
}

TEST_F(RecorderTest, AStoredPointIsStampedAndCountedAsTheExtent) {
  rule.now = 1005;
  ASSERT_TRUE(record(-7, 12, 1));
  EXPECT_EQ(doc->work_buffer.records[0], (PointRecord{1, -7.0, 12.0}));
  EXPECT_EQ(recorder.last_record_time, 1005u);
  EXPECT_EQ(recorder.last_recorded_x, -7);
  EXPECT_EQ(recorder.last_recorded_y, 12);
  EXPECT_EQ(recorder.last_recorded_pen, 1);
  EXPECT_EQ(recorder.recorded_extent, 1);
}

TEST_F(RecorderTest, TheTimeRuleWrapsInThirtyTwoBits) {
  // The last point stored just before the tick count wraps: the difference stays small.
  rule.now = 0xFFFFFFCEu;
  ASSERT_TRUE(record(100, 100, 1));
  ASSERT_EQ(recorder.last_record_time, 0xFFFFFFCEu);
  EXPECT_FALSE(record_after(100, 102, 100, 1));
  EXPECT_TRUE(record_after(200, 102, 100, 1));
  // A pointer move stamped before the last record counts as a long time ago.
  recorder.pointer_event_time = recorder.last_record_time - 1;
  EXPECT_TRUE(record(103, 100, 1));
}

TEST_F(RecorderTest, PenUpPointsNeverComeTwiceInARow) {
  EXPECT_FALSE(record(5, 5, 0));  // the first point after start-up with the pen up
  EXPECT_TRUE(record(5, 5, 1));
  EXPECT_TRUE(record(5, 5, 0));  // the closing point on the same place
  EXPECT_FALSE(record_after(1000, 50, 50, 0));
  EXPECT_EQ(doc->work_buffer.count, 2);
}

TEST_F(RecorderTest, OtherPenValuesAreNotFiltered) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(record(5, 5, 2)) << i;
  EXPECT_EQ(doc->work_buffer.count, 3);
}

TEST_F(RecorderTest, TheCapacityRefusesEveryFurtherPoint) {
  doc->work_buffer.count = kPointCapacity - 1;
  EXPECT_TRUE(record(10, 10, 1));
  EXPECT_EQ(doc->work_buffer.count, kPointCapacity);
  EXPECT_EQ(recorder.recorded_extent, kPointCapacity);
  const RecorderState before = recorder;
  EXPECT_FALSE(record(50, 50, 1));
  EXPECT_FALSE(record(50, 50, 0));  // the stroke stays without its closing point
  EXPECT_EQ(doc->work_buffer.count, kPointCapacity);
  EXPECT_EQ(recorder, before);
}

TEST_F(RecorderTest, RecordingOffLeavesEverythingUntouched) {
  ASSERT_TRUE(record(10, 10, 1));
  recorder.recorder_enabled = false;
  const RecorderState before = recorder;
  rule.now += 1000;
  EXPECT_FALSE(record(50, 50, 1));
  EXPECT_FALSE(record(50, 50, 0));
  EXPECT_EQ(doc->work_buffer.count, 1);
  EXPECT_EQ(recorder, before);
}

}  // namespace
}  // namespace sorami
