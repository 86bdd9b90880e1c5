// The transform, trim and simplify commands: which request a checkpoint, which repaint, what
// they say, and the layout conversions with the window's fit.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <vector>

#include "commands/transform_commands.h"
#include "commands/trim_simplify_commands.h"
#include "geometry_fixture.h"
#include "services_fixture.h"

namespace sorami {
namespace {

// Joins the document and point helpers of the geometry tests with the recorded services, so one
// test can check both the changed points and the requests that went with them.
struct GeometryCommandsTest : GeometryTest, ServicesFixture {
  GeometryCommandsTest() { load_test_beep(); }
};

TEST_F(GeometryCommandsTest, PortraitAndBackRestoreTheDrawing) {
  // The first two points are opposite corners of the landscape field, and the third has fractions,
  // so a conversion that cut coordinates to integers would not restore it.
  set_points({{1, 50, 50}, {1, 850, 478}, {0, 123.25, 321.5}});
  doc->origin_marker = {60, 70};
  const std::vector<PointRecord> before = points();

  to_portrait_command(*doc, services);
  EXPECT_TRUE(shell.portrait_mode);
  EXPECT_TRUE(shell.checkpoint_pending) << "the conversion is an undo step of its own";
  shell.checkpoint_pending = false;
  // The landscape field's top-left corner lands on the portrait field's top-right one.
  EXPECT_EQ(doc->work_buffer.records[0], (PointRecord{1, 664, 50}));
  // The shift of 186 is half of what the window gains in height, (900 - 528) / 2, while x stays at
  // 60.
  EXPECT_EQ(doc->origin_marker, (Vec2{60, 70 + 186})) << "moved down, not turned";
  to_portrait_command(*doc, services);  // already portrait: nothing

  to_landscape_command(*doc, services);
  EXPECT_FALSE(shell.portrait_mode);
  EXPECT_TRUE(shell.checkpoint_pending);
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
  // Two sizes and two beeps for four calls: a conversion to the layout already in use neither fits
  // the window nor beeps.
  EXPECT_EQ(fake.fitted_sizes(), (std::vector<Size>{{900, 900}, {900, 528}}));
  EXPECT_EQ(beeps(), 2);
  EXPECT_TRUE(shell.checkpoint_pending);
}

TEST_F(GeometryCommandsTest, MovingTheLayerChangesOnlyItsOffset) {
  doc->active_layer = 1;
  set_points({{1, 10, 20}});
  for (int i = 0; i < 5; ++i) move_layer_command(*doc, services, kMoveStep, 0);
  // Five steps add up to 40, so one step is 8. The points keep their coordinates because the
  // offset is kept beside them, per layer.
  EXPECT_EQ(doc->layer_offset[1], (Vec2{40, 0}));
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 10, 20}}));
}

TEST_F(GeometryCommandsTest, KeyFunctionsRequestTheirCheckpointAndRepaint) {
  struct KeyCase {
    const char* name;
    std::function<void()> run;
    bool checkpoint;
  };
  // The four single-axis scalings repaint but ask for no checkpoint, unlike the others. The cases
  // run in order on the same point, so each one starts from what the previous one left.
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
    // The flag stays up once set, so without this reset a case that requests nothing would seem to
    // have requested a checkpoint.
    shell.checkpoint_pending = false;
    c.run();
    EXPECT_EQ(shell.checkpoint_pending, c.checkpoint) << c.name;
    EXPECT_EQ(fake.repaint_requests(), ++repaints) << c.name;
  }
}

TEST_F(GeometryCommandsTest, TheStepRotationsTurnByTheSettingBothWays) {
  settings.rotation_step = std::numbers::pi / 2;
  // The point lies 10 to the right of the centre (450, 264). With y growing downward, a quarter
  // turn counter-clockwise takes it to y = 264 - 10 = 254.
  set_points({{1, 460, 264}});
  rotate_step_right_command(*doc, services);
  EXPECT_NEAR(doc->work_buffer.records[0].y, 254, 1e-9) << "回5→ turns counter-clockwise";
  // The first call undoes the turn above and the second goes a quarter turn past the start, to y =
  // 264 + 10 = 274. The tolerance covers the rounding of sine and cosine.
  rotate_step_left_command(*doc, services);
  rotate_step_left_command(*doc, services);
  EXPECT_NEAR(doc->work_buffer.records[0].y, 274, 1e-9) << "回5← turns clockwise";
}

TEST_F(GeometryCommandsTest, TheKeyFunctionIsRefusedInPortrait) {
  shell.portrait_mode = true;
  // This line begins left of the frame, so a trim that went ahead would alter it. The unchanged
  // state therefore shows that the refusal came first.
  set_points({{1, 0, 100}, {0, 100, 100}});
  trim_command(*doc, *lists, services);
  EXPECT_EQ(beeps(), 1);
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "トリミングは横画面で行ってください");
  EXPECT_EQ(boxes[0].caption, "注意");
  EXPECT_EQ(boxes[0].buttons, MessageBoxButtons::Ok);
  EXPECT_EQ(doc->work_buffer.count, 2);
  EXPECT_FALSE(shell.checkpoint_pending);
}

TEST_F(GeometryCommandsTest, TheKeyFunctionAsksAndTrimsOnlyOnYes) {
  set_points({{1, 0, 100}, {0, 100, 100}});
  fake.queue_message_box_answer(MessageBoxAnswer::No);
  trim_command(*doc, *lists, services);
  EXPECT_EQ(doc->work_buffer.count, 2);
  EXPECT_FALSE(shell.checkpoint_pending) << "No records no step";

  fake.queue_message_box_answer(MessageBoxAnswer::Yes);
  trim_command(*doc, *lists, services);
  // The end outside the frame is pulled in from x = 0 to x = 59, where the line enters, and the
  // end inside stays. The point count is 2 either way, so the coordinates have to be compared.
  EXPECT_EQ(points(), (std::vector<PointRecord>{{1, 59, 100}, {0, 100, 100}}));
  EXPECT_TRUE(shell.checkpoint_pending);
  // Counts over both calls, so the one answered with No did not repaint.
  EXPECT_EQ(fake.repaint_requests(), 1);

  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text,
            "枠からはみ出した線を削除します。この処理は戻れません\nそれでもいいですか？");
  EXPECT_EQ(boxes[1].caption, "注意");
  EXPECT_EQ(boxes[1].buttons, MessageBoxButtons::YesNo);
  EXPECT_EQ(boxes[1].icon, MessageBoxIcon::Information);
  EXPECT_EQ(boxes[1].owner, MessageBoxOwner::MainWindow);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(GeometryCommandsTest, KeyFunctionsReportTheOutcomeAndRepaintOnSuccess) {
  struct KeyCase {
    std::function<void()> run;
    bool straight;
    const char* message;
  };
  const KeyCase cases[] = {
      {[&] { simplify_fine_command(*doc, *lists, services); }, true, "軽量化成功"},
      {[&] { simplify_fine_command(*doc, *lists, services); }, false, "軽量化失敗"},
      {[&] { simplify_coarse_command(*doc, *lists, services); }, true, "雑に軽量化成功"},
      {[&] { simplify_coarse_command(*doc, *lists, services); }, false, "雑に軽量化失敗"},
  };
  int repaints = 0;
  std::size_t boxes = 0;
  for (const KeyCase& c : cases) {
    // Both sets lie on one horizontal line, and only the spacing differs: points 10 apart can be
    // simplified, points 40 apart cannot. The set is put back for every case because a successful
    // run changes it.
    if (c.straight) {
      set_points({{1, 0, 0}, {1, 10, 0}, {1, 20, 0}, {0, 30, 0}});
    } else {
      set_points({{1, 0, 0}, {1, 40, 0}, {1, 80, 0}, {0, 120, 0}});
    }
    shell.checkpoint_pending = false;
    c.run();
    // Expected for both outcomes: a simplification that reports failure requests its checkpoint
    // too, and only the repaint depends on success.
    EXPECT_TRUE(shell.checkpoint_pending) << c.message;
    if (c.straight) ++repaints;
    EXPECT_EQ(fake.repaint_requests(), repaints) << c.message;
    const auto recorded = fake.message_boxes();
    ASSERT_EQ(recorded.size(), ++boxes);
    EXPECT_EQ(recorded.back().text, c.message);
    EXPECT_EQ(recorded.back().caption, "注意");
    EXPECT_EQ(recorded.back().buttons, MessageBoxButtons::Ok);
  }
}

}  // namespace
}  // namespace sorami
