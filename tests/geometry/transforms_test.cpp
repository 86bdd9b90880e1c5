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

// With a margin of 50 on both sides the layout is 900 x 528, so x becomes 900 - x and y becomes
// 528 - y: (50, 50) goes to (850, 50) and then to (850, 478). The second point lies on both centre
// lines and must not move.
TEST_F(TransformsTest, FlipsMirrorAboutTheLayoutsCentreLines) {
  set_points({{1, 50, 50}, {0, 450, 264}});
  flip_horizontal(*doc, settings);
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 850, 50}, {0, 450, 264}}));
  flip_vertical(*doc, settings, shell);
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 850, 478}, {0, 450, 264}}));

  // In portrait the layout is 900 high, so y becomes 900 - y and 50 goes to 850.
  shell.portrait_mode = true;
  set_points({{1, 300, 50}});
  flip_vertical(*doc, settings, shell);
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 300, 850}}));
}

// The factor is 0.95. The point 400 right of the centre ends 380 right of it, at 830. The marker,
// 400 left and 214 above, ends at 450 - 380 = 70 and 264 - 203.3 = 60.7.
TEST_F(TransformsTest, ShrinkingMovesPointsAndMarkerTowardTheCentre) {
  set_points({{1, 450, 264}, {0, 850, 264}});
  doc->origin_marker = {50, 50};
  scale_about_centre(*doc, settings, shell, kShrinkFactor);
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
  // 801 / 2 is 400 and 429 / 2 is 214 in integers, which with the margin of 50 gives (450, 264).
  // With real halves the centre would be 450.5, and a point at 450 would drift to 450.025.
  settings.canvas_width = 801;
  settings.canvas_height = 429;
  struct CentreCase {
    bool portrait;
    double cx, cy;
  };
  for (const CentreCase c : {CentreCase{false, 450, 264}, CentreCase{true, 450, 450}}) {
    shell.portrait_mode = c.portrait;
    set_points({{1, c.cx, c.cy}, {0, c.cx + 400, c.cy + 40}});
    scale_about_centre(*doc, settings, shell, kShrinkFactor);
    EXPECT_EQ(doc->work_buffer.records[0], (PointRecord{1, c.cx, c.cy})) << c.portrait;
    EXPECT_DOUBLE_EQ(doc->work_buffer.records[1].x, c.cx + 380) << c.portrait;
    EXPECT_DOUBLE_EQ(doc->work_buffer.records[1].y, c.cy + 38) << c.portrait;
  }
}

TEST_F(TransformsTest, EnlargingThenShrinkingDoesNotCancel) {
  set_points({{0, 850, 264}});
  scale_about_centre(*doc, settings, shell, kEnlargeFactor);
  scale_about_centre(*doc, settings, shell, kShrinkFactor);
  const double x = doc->work_buffer.records[0].x;
  EXPECT_NE(x, 850.0) << "the factors multiply to 0.999999999993";
  // The product misses 1 by 7e-12, which over 400 pixels is 2.8e-9. The tolerance of 1e-9 is
  // smaller than that, so a result of exactly 850 would fail here too.
  EXPECT_NEAR(x, 450 + 400 * 0.999999999993, 1e-9);
}

TEST_F(TransformsTest, ScalingOneAxisLeavesTheMarker) {
  set_points({{0, 850, 364}});
  doc->origin_marker = {50, 50};
  // A factor of 1.0 must leave x exactly at 850, while y, 100 below the centre, comes to 95 below
  // it. Unlike scale_about_centre, this leaves the marker alone.
  scale_axes(*doc, settings, shell, 1.0, kShrinkFactor);
  EXPECT_EQ(doc->origin_marker, (Vec2{50, 50}));
  EXPECT_EQ(doc->work_buffer.records[0].x, 850);
  EXPECT_DOUBLE_EQ(doc->work_buffer.records[0].y, 264 + 100 * 0.95);
}

// Screen y grows downward, so a counter-clockwise turn of (1, 0) gives a negative y. About the
// centre, the offset (10, 0) becomes (0, -10), which is (450, 254).
TEST_F(TransformsTest, APositiveAngleTurnsCounterClockwiseOnScreen) {
  double x = 1;
  double y = 0;
  rotate_vector(x, y, 0.3);
  EXPECT_NEAR(x, std::cos(0.3), 1e-12);
  EXPECT_NEAR(y, -std::sin(0.3), 1e-12);

  set_points({{1, 460, 264}});
  doc->origin_marker = {70, 80};
  rotate_about_centre(*doc, settings, shell, std::numbers::pi / 2);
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

// Landscape turns about (450, 264) and portrait about (450, 450). In portrait (460, 300) is offset
// by (10, -150); a left turn makes that (-150, -10), which is (300, 440). The comparison is exact,
// with no tolerance for rounding.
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
    shell.portrait_mode = c.portrait;
    set_points({c.before});
    doc->origin_marker = {70, 80};
    if (c.left) {
      rotate_left_90(*doc, settings, shell);
    } else {
      rotate_right_90(*doc, settings, shell);
    }
    EXPECT_EQ(points(), std::vector<PointRecord>{c.after}) << c.portrait << c.left;
    EXPECT_EQ(doc->origin_marker, (Vec2{70, 80}));
  }
}

// The top-left corner lies 214 above the landscape centre, and that half height becomes the
// distance to the right of the portrait centre: 450 + 214 = 664. The marker only follows the
// centre down, by 450 - 264 = 186.
TEST_F(TransformsTest, PortraitAndBackRestoreTheDrawing) {
  set_points({{1, 50, 50}, {1, 850, 478}, {0, 123.25, 321.5}});
  doc->origin_marker = {60, 70};
  const std::vector<PointRecord> before = points();

  to_portrait_command(*doc, services);
  EXPECT_TRUE(shell.portrait_mode);
  // The landscape field's top-left corner lands on the portrait field's top-right one.
  EXPECT_EQ(doc->work_buffer.records[0], (PointRecord{1, 664, 50}));
  EXPECT_EQ(doc->origin_marker, (Vec2{60, 70 + 186})) << "moved down, not turned";
  // A repeated call must not turn the points again, or the comparison with the starting points
  // below would fail.
  to_portrait_command(*doc, services);  // already portrait: nothing

  to_landscape_command(*doc, services);
  EXPECT_FALSE(shell.portrait_mode);
  to_landscape_command(*doc, services);  // already landscape: nothing
  const std::vector<PointRecord> after = points();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].pen, before[i].pen);
    EXPECT_DOUBLE_EQ(after[i].x, before[i].x);
    EXPECT_DOUBLE_EQ(after[i].y, before[i].y);
  }
  EXPECT_DOUBLE_EQ(doc->origin_marker.x, 60);
  EXPECT_DOUBLE_EQ(doc->origin_marker.y, 70);
  // Four calls fit the window only twice: 900 x 900 for portrait and 900 x 528 for landscape.
  EXPECT_EQ(fake.fitted_sizes(), (std::vector<ClientSize>{{900, 900}, {900, 528}}));
  EXPECT_EQ(beeps(), 2);
  EXPECT_TRUE(shell.checkpoint_pending);
}

// An empty point list must not cut the operation short, since the marker and the layout flag
// belong to the whole document: the marker goes to (70, 60.7) and then 186 further down.
TEST_F(TransformsTest, AnEmptyWorkBufferStillMovesTheMarkerAndTheLayout) {
  doc->origin_marker = {50, 50};
  scale_about_centre(*doc, settings, shell, kShrinkFactor);
  EXPECT_DOUBLE_EQ(doc->origin_marker.x, 70);
  convert_to_portrait(*doc, services);
  EXPECT_TRUE(shell.portrait_mode);
  EXPECT_DOUBLE_EQ(doc->origin_marker.y, 60.7 + 186);
  EXPECT_EQ(doc->work_buffer.count, 0);
}

TEST_F(TransformsTest, MovingTheLayerChangesOnlyItsOffset) {
  doc->active_layer = 1;
  set_points({{1, 10, 20}});
  // Five steps add up to 40, so one step is 8. The offset accumulates while the stored points keep
  // their coordinates.
  for (int i = 0; i < 5; ++i) move_layer_command(*doc, services, kMoveStep, 0);
  EXPECT_EQ(doc->layer_offset[1], (Vec2{40, 0}));
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 10, 20}}));
}

// The four single-axis scalings are the ones that repaint without requesting a checkpoint.
TEST_F(TransformsTest, KeyFunctionsRequestTheirCheckpointAndRepaint) {
  struct KeyCase {
    const char* name;
    std::function<void()> run;
    bool checkpoint;
  };
  const KeyCase cases[] = {
      {"左右反転", [&] { flip_horizontal_command(*doc, services); }, true},
      {"上下反転", [&] { flip_vertical_command(*doc, services); }, true},
      {"全移動↑", [&] { move_layer_command(*doc, services, 0, -kMoveStep); }, true},
      {"拡大", [&] { scale_about_centre_command(*doc, services, kEnlargeFactor); }, true},
      {"縮小", [&] { scale_about_centre_command(*doc, services, kShrinkFactor); }, true},
      {"縦縮小", [&] { scale_axes_command(*doc, services, 1.0, kShrinkFactor); }, false},
      {"縦拡大", [&] { scale_axes_command(*doc, services, 1.0, kEnlargeFactor); }, false},
      {"横縮小", [&] { scale_axes_command(*doc, services, kShrinkFactor, 1.0); }, false},
      {"横拡大", [&] { scale_axes_command(*doc, services, kEnlargeFactor, 1.0); }, false},
      {"回5←", [&] { rotate_step_left_command(*doc, services); }, true},
      {"回5→", [&] { rotate_step_right_command(*doc, services); }, true},
      {"回９０←", [&] { rotate_left_90_command(*doc, services); }, true},
      {"回９０→", [&] { rotate_right_90_command(*doc, services); }, true},
  };
  set_points({{1, 100, 100}});
  int repaints = 0;
  for (const KeyCase& c : cases) {
    // A flag left set by the case before would hide a missing request, or look like one where none
    // is expected. The point itself is not reset, as its position is not checked.
    shell.checkpoint_pending = false;
    c.run();
    EXPECT_EQ(shell.checkpoint_pending, c.checkpoint) << c.name;
    EXPECT_EQ(fake.repaint_requests(), ++repaints) << c.name;
  }
}

TEST_F(TransformsTest, TheStepRotationsTurnByTheSettingBothWays) {
  settings.rotation_step = std::numbers::pi / 2;
  set_points({{1, 460, 264}});
  rotate_step_right_command(*doc, services);
  EXPECT_NEAR(doc->work_buffer.records[0].y, 254, 1e-9) << "回5→ turns counter-clockwise";
  rotate_step_left_command(*doc, services);
  // The first left step brings the point back to (460, 264); the second takes it on to (450, 274),
  // below the centre.
  rotate_step_left_command(*doc, services);
  EXPECT_NEAR(doc->work_buffer.records[0].y, 274, 1e-9) << "回5← turns clockwise";
}

}  // namespace
}  // namespace sorami
