// The transforms' numbers on the default 800 x 428 canvas (centre (450, 264)), the layout
// conversions there and back, and which key functions request a checkpoint.
#include "geometry/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry_fixture.h"

namespace sorami {
namespace {

using TransformsTest = GeometryTest;

TEST_F(TransformsTest, FlipsMirrorAboutTheLayoutsCentreLines) {
  set_points({{1, 50, 50}, {0, 450, 264}});
  flip_horizontal(*doc, field);
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 850, 50}, {0, 450, 264}}));
  flip_vertical(*doc, field);
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 850, 478}, {0, 450, 264}}));

  field.portrait = true;
  set_points({{1, 300, 50}});
  flip_vertical(*doc, field);
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 300, 850}}));
}

TEST_F(TransformsTest, ShrinkingMovesPointsAndMarkerTowardTheCentre) {
  set_points({{1, 450, 264}, {0, 850, 264}});
  doc->origin_marker = {50, 50};
  scale_about_centre(*doc, field, kShrinkFactor);
  EXPECT_EQ(doc->work_buffer.records[0].x, 450);
  EXPECT_EQ(doc->work_buffer.records[0].y, 264);
  EXPECT_DOUBLE_EQ(doc->work_buffer.records[1].x, 830);
  EXPECT_DOUBLE_EQ(doc->work_buffer.records[1].y, 264);
  EXPECT_DOUBLE_EQ(doc->origin_marker.x, 70);
  EXPECT_DOUBLE_EQ(doc->origin_marker.y, 60.7);
}

// The centre of an odd canvas (801 x 429) is made of integer halves: (450, 264) in landscape,
// (450, 450) in portrait; a point at the centre stays where it is.
TEST_F(TransformsTest, TheCentreOfAnOddCanvasIsMadeOfIntegerHalves) {
  field.width = 801;
  field.height = 429;
  struct CentreCase {
    bool portrait;
    double cx, cy;
  };
  for (const CentreCase c : {CentreCase{false, 450, 264}, CentreCase{true, 450, 450}}) {
    field.portrait = c.portrait;
    set_points({{1, c.cx, c.cy}, {0, c.cx + 400, c.cy + 40}});
    scale_about_centre(*doc, field, kShrinkFactor);
    EXPECT_EQ(doc->work_buffer.records[0], (PointRecord{1, c.cx, c.cy})) << c.portrait;
    EXPECT_DOUBLE_EQ(doc->work_buffer.records[1].x, c.cx + 380) << c.portrait;
    EXPECT_DOUBLE_EQ(doc->work_buffer.records[1].y, c.cy + 38) << c.portrait;
  }
}

TEST_F(TransformsTest, EnlargingThenShrinkingDoesNotCancel) {
  set_points({{0, 850, 264}});
  scale_about_centre(*doc, field, kEnlargeFactor);
  scale_about_centre(*doc, field, kShrinkFactor);
  const double x = doc->work_buffer.records[0].x;
  EXPECT_NE(x, 850.0) << "the factors multiply to 0.999999999993";
  EXPECT_NEAR(x, 450 + 400 * 0.999999999993, 1e-9);
}

TEST_F(TransformsTest, ScalingOneAxisLeavesTheMarker) {
  set_points({{0, 850, 364}});
  doc->origin_marker = {50, 50};
  scale_axes(*doc, field, 1.0, kShrinkFactor);
  EXPECT_EQ(doc->origin_marker, (Vec2{50, 50}));
  EXPECT_EQ(doc->work_buffer.records[0].x, 850);
  EXPECT_DOUBLE_EQ(doc->work_buffer.records[0].y, 264 + 100 * 0.95);
}

TEST_F(TransformsTest, APositiveAngleTurnsCounterClockwiseOnScreen) {
  double x = 1;
  double y = 0;
  rotate_vector(x, y, 0.3);
  EXPECT_NEAR(x, std::cos(0.3), 1e-12);
  EXPECT_NEAR(y, -std::sin(0.3), 1e-12);

  set_points({{1, 460, 264}});
  doc->origin_marker = {70, 80};
  rotate_about_centre(*doc, field, std::numbers::pi / 2);
  EXPECT_NEAR(doc->work_buffer.records[0].x, 450, 1e-9);
  EXPECT_NEAR(doc->work_buffer.records[0].y, 254, 1e-9) << "up on screen";
  EXPECT_EQ(doc->origin_marker, (Vec2{70, 80}));
}

// Where the squares of the coordinates overflow, the turned vector keeps its direction and a
// length that saturates at the largest double.
TEST(RotateVector, HugeVectorsStayFinite) {
  struct HugeCase {
    double x, y;
    double length;  // expected, relative to the largest double where it saturates
  };
  const double max = std::numeric_limits<double>::max();
  // 1e155 squared is 1e310, already beyond a double. The true length of (max, max) is 1.41 times
  // max and cannot be represented, so the expected length there is max itself.
  const HugeCase cases[] = {
      {1e155, 0, 1e155},
      {-3e200, 4e200, 5e200},
      {max, max, max},
      {-max, 0, max},
  };
  for (const HugeCase& c : cases) {
    double x = c.x;
    double y = c.y;
    rotate_vector(x, y, std::numbers::pi / 2);
    ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << c.x << "," << c.y;
    // A quarter turn: (x, y) goes to (y, -x), scaled to the length.
    const double scale = c.length / std::hypot(c.x / 2, c.y / 2) / 2;
    // The halves inside hypot keep the true length from overflowing: for (max, max) it yields
    // 0.707 max, and scale becomes 0.707. Dividing both sides by the length makes 1e-9 a relative
    // tolerance, as an absolute one would mean nothing at 1e200.
    EXPECT_NEAR(x / c.length, c.y * scale / c.length, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(y / c.length, -c.x * scale / c.length, 1e-9) << c.x << "," << c.y;
  }
}

TEST_F(TransformsTest, QuarterTurnsInBothLayouts) {
  struct TurnCase {
    bool portrait;
    bool left;
    PointRecord before, after;
  };
  const TurnCase cases[] = {
      {false, true, {1, 460, 264}, {1, 450, 254}},
      {false, false, {1, 460, 264}, {1, 450, 274}},
      {true, true, {1, 460, 300}, {1, 300, 440}},   // (y, (W + 100) - x)
      {true, false, {1, 460, 300}, {1, 600, 460}},  // ((W + 100) - y, x)
  };
  for (const TurnCase& c : cases) {
    field.portrait = c.portrait;
    set_points({c.before});
    doc->origin_marker = {70, 80};
    if (c.left) {
      rotate_left_90(*doc, field);
    } else {
      rotate_right_90(*doc, field);
    }
    EXPECT_EQ(points(), std::vector<PointRecord>{c.after}) << c.portrait << c.left;
    EXPECT_EQ(doc->origin_marker, (Vec2{70, 80}));
  }
}

// An odd difference between width and height makes the half shift round: both ways must
// round alike, or each round trip walks the drawing a pixel.
TEST_F(TransformsTest, PortraitAndBackLeavesPointsAndMarkerInPlace) {
  for (const CanvasField landscape :
       {CanvasField{800, 428, false}, CanvasField{801, 428, false}, CanvasField{800, 427, false}}) {
    set_points({{1, 123, 456}, {0, 70, 60}});
    doc->origin_marker = {70, 80};
    convert_to_portrait(*doc, landscape);
    convert_to_landscape(*doc, {landscape.width, landscape.height, true});
    EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 123, 456}, {0, 70, 60}}))
        << landscape.width << " x " << landscape.height;
    EXPECT_EQ(doc->origin_marker, (Vec2{70, 80})) << landscape.width << " x " << landscape.height;
  }
}

TEST_F(TransformsTest, AnEmptyWorkBufferStillMovesTheMarkerAndTheLayout) {
  doc->origin_marker = {50, 50};
  scale_about_centre(*doc, field, kShrinkFactor);
  EXPECT_DOUBLE_EQ(doc->origin_marker.x, 70);
  convert_to_portrait(*doc, field);
  EXPECT_DOUBLE_EQ(doc->origin_marker.y, 60.7 + 186);
  EXPECT_EQ(doc->work_buffer.count, 0);
}

}  // namespace
}  // namespace sorami
