// The shape generators' exact point lists, offered to the recorder as a real session does: the
// pointer move that ended the gesture is stamped before the ticks of the points it records.
#include "tools/shapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "point_printing.h"
#include "services_fixture.h"

namespace sorami {

namespace {

// Runs the shape generators on a real document and recorder over fake services, and compares the
// records left in the work buffer with exact lists. Each test starts from a newly built fixture,
// whose constructor calls reset; the table tests call it again before each case, because the
// generators append to what the buffer holds. The expected points are in the active layer's
// coordinates, so a layer offset shifts them away from the arguments. The recorder's enabled flag
// and the shell's checkpoint flag are checked as side effects.
struct ShapesTest : ::testing::Test, ServicesFixture {
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  RecorderState recorder;

  ShapesTest() { reset(); }

  // A fresh drawing whose gesture ended with a pointer move a millisecond before now.
  void reset() {
    // Only the count goes back to zero. Older records stay in storage beyond it, and layer offsets
    // and the active layer keep their values.
    doc->work_buffer.count = 0;
    recorder = {};
    // With an equal stamp the recorder would drop an end point close to the one before it, such as
    // 100 after 98.
    recorder.pointer_event_time = fake.tick_count() - 1;
    shell.checkpoint_pending = false;
  }

  // Copies just the first count records, since the storage beyond them may hold leftovers.
  std::vector<PointRecord> points() const {
    const PointList& work = doc->work_buffer;
    return {work.records.begin(), work.records.begin() + work.count};
  }
};

// The record's fields run pen, x, y, with pen 1 for down and 0 for up.
PointRecord down(double x, double y) {
  return {1, x, y};
}
PointRecord up(double x, double y) {
  return {0, x, y};
}

// With record_first false the start point is left out, so the list opens with the first
// intermediate point or, on a short line, the end.
struct LineCase {
  int x0, y0, x1, y1;
  bool record_first;
  std::vector<PointRecord> expected;
};

TEST_F(ShapesTest, LinesPlaceAPointEveryThirtyThreeSteps) {
  // Steps run along the longer axis, with intermediate points at 32, 65 and 98. The other
  // coordinate follows in proportion and is cut: 65 steps at slope one half give 32.5, stored as
  // 32. The end comes as a pen-down and a pen-up, even for a line of no length. At length 32 the
  // end itself is step 32 and isn't doubled; length 33 has both.
  const LineCase cases[] = {
      {0,
       0,
       100,
       0,
       true,
       {down(0, 0), down(32, 0), down(65, 0), down(98, 0), down(100, 0), up(100, 0)}},
      {100,
       0,
       0,
       0,
       true,
       {down(100, 0), down(68, 0), down(35, 0), down(2, 0), down(0, 0), up(0, 0)}},
      {0,
       0,
       100,
       50,
       true,
       {down(0, 0), down(32, 16), down(65, 32), down(98, 49), down(100, 50), up(100, 50)}},
      // Cut toward zero on the negative side as well.
      {0,
       0,
       -100,
       -50,
       true,
       {down(0, 0), down(-32, -16), down(-65, -32), down(-98, -49), down(-100, -50),
        up(-100, -50)}},
      {7, 0, 7, 70, false, {down(7, 32), down(7, 65), down(7, 70), up(7, 70)}},
      {0, 0, 32, 0, true, {down(0, 0), down(32, 0), up(32, 0)}},
      {0, 0, 33, 0, true, {down(0, 0), down(32, 0), down(33, 0), up(33, 0)}},
      {5, 5, 5, 5, false, {down(5, 5), up(5, 5)}},
  };
  for (const auto& c : cases) {
    reset();
    generate_line(*doc, recorder, services, c.x0, c.y0, c.x1, c.y1, c.record_first);
    EXPECT_EQ(points(), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    EXPECT_FALSE(recorder.recorder_enabled);
    // A lone line leaves the checkpoint to its caller, while a box or an ellipse asks for its own.
    EXPECT_FALSE(shell.checkpoint_pending);
  }
}

TEST_F(ShapesTest, EqualStampsLetTheRecorderDropTheNearEndPoint) {
  recorder.pointer_event_time = fake.tick_count();
  generate_line(*doc, recorder, services, 0, 0, 100, 0, true);
  // The pen-down at 100 is lost, being 2 pixels from 98, but the pen-up there is still stored, so
  // the stroke stays closed.
  EXPECT_EQ(points(), (std::vector{down(0, 0), down(32, 0), down(65, 0), down(98, 0), up(100, 0)}));
}

TEST_F(ShapesTest, ABoxIsFourStrokesAndOneCheckpoint) {
  generate_box(*doc, recorder, services, 10, 20, 40, 60);
  // Every side is a complete stroke, so each corner recurs as the next side's start. The 30-pixel
  // sides get no intermediate point; the 40-pixel ones get one 32 steps from their own start,
  // hence 52 going down and 28 coming back.
  EXPECT_EQ(points(), (std::vector{down(10, 20), down(40, 20), up(40, 20),                //
                                   down(40, 20), down(40, 52), down(40, 60), up(40, 60),  //
                                   down(40, 60), down(10, 60), up(10, 60),                //
                                   down(10, 60), down(10, 28), down(10, 20), up(10, 20)}));
  EXPECT_TRUE(shell.checkpoint_pending);
  EXPECT_FALSE(recorder.recorder_enabled);
}

TEST_F(ShapesTest, ABoxCutsItsCornersToTheLayer) {
  doc->active_layer = 2;
  doc->layer_offset[2] = {0.5, -2.5};
  generate_box(*doc, recorder, services, 10, 20, 20, 30);
  const std::vector<PointRecord> got = points();
  ASSERT_EQ(got.size(), 12u);
  // 10 - 0.5 is 9.5, cut to 9, and 20 + 2.5 is 22.5, cut to 22. At three records a side, indexes 6
  // and 9 begin the third and fourth sides.
  EXPECT_EQ(got[0], down(9, 22));
  EXPECT_EQ(got[6], down(19, 32));
  EXPECT_EQ(got[9], down(9, 32));
}

TEST_F(ShapesTest, AnEllipseStartsAndClosesBelowItsCentre) {
  generate_ellipse(*doc, recorder, services, 100, 100, 140, 120);
  // Centre (120, 110), half-axes 20 and 10, twelve steps of 30 degrees: the second point is 120 +
  // 10 and 110 + 8.66, cut to (130, 118). The start is then repeated as a pen-down and a pen-up.
  EXPECT_EQ(points(), (std::vector{down(120, 120), down(130, 118), down(137, 115), down(140, 110),
                                   down(137, 105), down(130, 101), down(120, 100), down(110, 101),
                                   down(102, 105), down(100, 110), down(102, 115), down(110, 118),
                                   down(120, 120), up(120, 120)}));
  EXPECT_TRUE(shell.checkpoint_pending);
  EXPECT_TRUE(recorder.recorder_enabled);
}

TEST_F(ShapesTest, ElevenStepsTakeTwelvePointsOnTheCurve) {
  generate_ellipse(*doc, recorder, services, 91, 91, 109, 109);
  EXPECT_EQ(points(),
            (std::vector{down(100, 109), down(104, 107), down(108, 103), down(108, 98),
                         down(106, 94), down(102, 91), down(97, 91), down(93, 94), down(91, 98),
                         down(91, 103), down(95, 107), down(99, 109),  // just below a full turn
                         down(100, 109), up(100, 109)}));
}

TEST_F(ShapesTest, AnEllipseIsPlacedInTheActiveLayer) {
  doc->layer_offset[0] = {10.5, -4.0};
  generate_ellipse(*doc, recorder, services, 100, 100, 140, 120);
  const std::vector<PointRecord> got = points();
  ASSERT_EQ(got.size(), 14u);
  EXPECT_EQ(got[0], down(109, 124));
  EXPECT_EQ(got[3], down(129, 114));
  EXPECT_EQ(got[13], up(109, 124));
}

// The step count grows by one every 8 pixels of the larger half-axis; the accumulated angle
// gives one point more for some counts.
TEST_F(ShapesTest, TheCurveHasNOrNPlusOnePoints) {
  struct Case {
    int radius;
    int curve_points;
  };
  // Radii 12 and 20 both give 12 points: eleven steps with the extra point, then twelve without
  // it.
  const Case cases[] = {{12, 12}, {20, 12}, {28, 14}, {36, 14}, {44, 16},  {52, 16}, {60, 18},
                        {68, 19}, {76, 19}, {84, 20}, {92, 21}, {100, 23}, {400, 61}};
  for (const auto& c : cases) {
    reset();
    generate_ellipse(*doc, recorder, services, 500 - c.radius, 500 - c.radius, 500 + c.radius,
                     500 + c.radius);
    // The two added are the closing pen-down and pen-up.
    EXPECT_EQ(doc->work_buffer.count, c.curve_points + 2) << "radius " << c.radius;
  }
}

TEST_F(ShapesTest, ASmallEllipseDoesNothing) {
  generate_ellipse(*doc, recorder, services, 92, 92, 109, 109);  // half-axes of 8.5
  EXPECT_EQ(doc->work_buffer.count, 0);
  EXPECT_FALSE(shell.checkpoint_pending);
  EXPECT_FALSE(recorder.recorder_enabled);
}

TEST_F(ShapesTest, AFullListLosesTheRestOfTheShape) {
  doc->work_buffer.count = kPointCapacity - 2;
  generate_box(*doc, recorder, services, 10, 20, 40, 60);
  EXPECT_EQ(doc->work_buffer.count, kPointCapacity);
  // The two free places take the first side's ends; its pen-up is already refused.
  EXPECT_EQ(doc->work_buffer.records[kPointCapacity - 1], down(40, 20));
  EXPECT_TRUE(shell.checkpoint_pending);
}

}  // namespace
}  // namespace sorami
