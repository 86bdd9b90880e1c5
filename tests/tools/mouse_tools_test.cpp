// The three mouse handlers driven with coordinates exactly as the mouse messages carry them, on
// the fake platform and a real window surface: the points the work buffer receives and the
// feedback pixels the tools leave on the window.
#include "tools/mouse_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/colours.h"
#include "tool_fixture.h"

namespace sorami {
namespace {

struct MouseToolsTest : ::testing::Test, ToolFixture {
  // The last pointer move was stamped before the points a gesture records, as in a session.
  void SetUp() override { recorder.pointer_event_time = fake.tick_count() - 1; }

  // The texts drawn on the window, in order.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const DrawnText& t : fake.box_text_renderer().drawn()) out.push_back(t.utf8);
    return out;
  }
  std::vector<DrawnText> drawn() { return fake.box_text_renderer().drawn(); }
  bool black(int x, int y) const { return surface.pixel(x, y) == kBlack; }
  int black_pixels() const {
    int n = 0;
    for (int y = 0; y < surface.height(); ++y) {
      for (int x = 0; x < surface.width(); ++x) n += black(x, y) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(MouseToolsTest, FreeHandStrokeGoesThroughTheRecorder) {
  doc->layer_offset[0] = {10, 5};
  settings.wait_ms = 33;
  tool_button_down(tools, 100, 100);
  fake.advance_ms(10);
  tool_pointer_move(tools, 101, 100);  // near and soon: dropped, no ink
  fake.advance_ms(10);
  tool_pointer_move(tools, 110, 100);
  fake.advance_ms(200);
  tool_pointer_move(tools, 111, 100);  // near, but the interval has passed
  tool_button_up(tools, 111, 100);

  const std::vector<PointRecord> expected = {down(90, 95), down(100, 95), down(101, 95),
                                             up(101, 95)};
  EXPECT_EQ(points(), expected);
  // The press's dot and the feedback line up to the last stored point.
  for (int x = 100; x <= 110; ++x) EXPECT_TRUE(black(x, 100)) << x;
  EXPECT_FALSE(black(100, 101));
  // The count before the closing pen-up, then the estimate after the commit.
  ASSERT_EQ(drawn().size(), 2u);
  EXPECT_EQ(drawn()[0], (DrawnText{0, 0, "3/10000", kBlack, kWhite}));
  // The replay's steps of the stroke, its dwells and holds: under a second, said as one.
  EXPECT_EQ(drawn()[1], (DrawnText{140, 428 + 75, "About 1sec", kBlack, kWhite}));
  EXPECT_EQ(doc->layer_store[0].count, 4);
  EXPECT_TRUE(shell.checkpoint_pending);
  EXPECT_FALSE(gesture.stroke_active);
}

TEST_F(MouseToolsTest, EstimateCountsTheVisibleLayersStepsAndIsLeftOutWhenSubdividing) {
  doc->layer_store[2].count = 1200 - 2;  // up points: a step each
  doc->layer_store[1].count = 5000;
  doc->layer_visible[1] = 0;  // hidden: not replayed, not counted
  settings.wait_ms = 33;
  drag(200, 200);
  // Layer 2's 1198 steps and the stroke's few, at 33 ms (a hold of 18 ms adds nothing).
  EXPECT_EQ(texts(), (std::vector<std::string>{"1/10000", "About 40sec"}));

  fake.box_text_renderer().clear_drawn();
  settings.subdivide = true;
  drag(300, 200);
  EXPECT_EQ(texts(), (std::vector<std::string>{"3/10000"}));
  EXPECT_EQ(doc->layer_store[0].count, 2);  // not committed
}

TEST_F(MouseToolsTest, FirstPenDownPlacesTheOriginMarker) {
  settings.line_width = 3;
  pens = make_pens(settings);
  tool_button_down(tools, 200, 150);
  EXPECT_TRUE(doc->origin_placed);
  EXPECT_EQ(doc->origin_marker, (Vec2{200, 150}));
  // A 16 x 16 square in the thin pen: one-pixel edges at 192 and 207, a white inside but the
  // press's dot in the middle.
  for (int i = 192; i <= 207; ++i) {
    EXPECT_TRUE(black(i, 142) && black(i, 157) && black(192, i - 50) && black(207, i - 50)) << i;
  }
  EXPECT_FALSE(black(193, 143));
  EXPECT_FALSE(black(208, 150));
  EXPECT_TRUE(black(200, 150));
  // The line pen stays selected.
  EXPECT_EQ(drawing.pen(), pens.line);
  tool_button_up(tools, 200, 150);

  // Once placed, a further pen-down leaves it.
  tool_button_down(tools, 400, 300);
  EXPECT_EQ(doc->origin_marker, (Vec2{200, 150}));
  EXPECT_FALSE(black(392, 292));
}

TEST_F(MouseToolsTest, VertexMarksFollowNewPointsWhileShown) {
  shell.vertex_display = true;
  drag(100, 100, {{120, 100}, {140, 100}});
  EXPECT_TRUE(black(120, 97));
  EXPECT_TRUE(black(140, 97));
  EXPECT_FALSE(black(100, 97));  // the press gets none
}

TEST_F(MouseToolsTest, CtrlClicksMakeAPolylineOfSeparateStrokes) {
  fake.hold_key(vk::kControl, 0, fake.clock_ms() + 1000);
  drag(100, 100);
  fake.advance_ms(300);
  tool_button_down(tools, 140, 130);
  tool_pointer_move(tools, 170, 170);  // moves during a polyline append nothing
  tool_button_up(tools, 170, 170);

  const std::vector<PointRecord> expected = {down(100, 100),  // the first vertex
                                             down(132, 124), down(140, 130),
                                             up(140, 130),     // the segment, its own stroke
                                             down(140, 130)};  // the next stroke's start
  EXPECT_EQ(points(), expected);
  EXPECT_TRUE(gesture.polyline_active);
  EXPECT_EQ(gesture.polyline_count, 2);
  EXPECT_EQ(gesture.polyline_last, (Point{140, 130}));
  // The first vertex as a dot, the segment as feedback; the move drew nothing.
  EXPECT_TRUE(black(100, 100));
  EXPECT_TRUE(black(120, 115));
  EXPECT_FALSE(black(160, 160));
  // Both releases asked for a checkpoint and showed the count.
  EXPECT_EQ(texts()[0], "1/10000");
  EXPECT_EQ(texts()[2], "5/10000");

  // After Ctrl is up, the monitor ends the polyline at its last vertex; a plain click then
  // draws free-hand again.
  fake.advance_ms(1000);
  gesture.polyline_active = false;
  recorder.recorder_enabled = true;
  record_point(*doc, recorder, services.record_rule(), gesture.polyline_last.x,
               gesture.polyline_last.y, 0);
  drag(300, 300);
  EXPECT_EQ(points().size(), 8u);
  EXPECT_EQ(points()[5], up(140, 130));
  EXPECT_EQ(points()[6], down(300, 300));
}

TEST_F(MouseToolsTest, ShiftErasesAlongTheDragAndClosesNothing) {
  drag(100, 100, {{200, 100}, {200, 200}});
  fake.box_text_renderer().clear_drawn();
  shell.checkpoint_pending = false;
  const int repaints = fake.repaint_requests();
  fake.set_message_key_state(vk::kShift, true);
  tool_button_down(tools, 150, 100);
  // The eraser's square takes the middle of the first segment.
  const std::vector<PointRecord> cut = {down(100, 100), down(143, 100), up(143, 100),
                                        down(158, 100), down(200, 100), down(200, 200),
                                        up(200, 200)};
  EXPECT_EQ(points(), cut);
  fake.set_message_key_state(vk::kShift, false);  // Shift counts at the press only
  tool_pointer_move(tools, 200, 150);
  const std::vector<PointRecord> cut_twice = {
      down(100, 100), down(143, 100), up(143, 100),   down(158, 100), down(200, 100),
      down(200, 143), up(200, 143),   down(200, 158), down(200, 200), up(200, 200)};
  EXPECT_EQ(points(), cut_twice);
  tool_button_up(tools, 200, 150);
  EXPECT_EQ(points(), cut_twice);  // no pen-up for an eraser stroke
  EXPECT_TRUE(shell.checkpoint_pending);
  EXPECT_EQ(texts()[0], "10/10000");
  EXPECT_EQ(fake.repaint_requests(), repaints + 2);
  EXPECT_FALSE(black(150, 100 - 8));  // the eraser draws nothing itself
}

TEST_F(MouseToolsTest, ShiftWithCtrlErasesOnceAndBeginsAnEmptyPolyline) {
  drag(100, 100, {{200, 100}});
  fake.set_message_key_state(vk::kShift, true);
  fake.hold_key(vk::kControl, 0, fake.clock_ms() + 1000);
  tool_button_down(tools, 150, 100);
  EXPECT_EQ(points().size(), 6u);  // cut in two
  EXPECT_TRUE(gesture.polyline_active);
  EXPECT_EQ(gesture.polyline_count, 0);
  tool_pointer_move(tools, 110, 100);  // would erase the start, but a polyline is under way
  tool_button_up(tools, 110, 100);
  EXPECT_EQ(points().size(), 6u);
  EXPECT_EQ(points()[0], down(100, 100));
}

TEST_F(MouseToolsTest, FullWorkBufferShowsTheCapacity) {
  doc->work_buffer.count = kPointCapacity;
  drag(100, 100, {{150, 100}});
  EXPECT_EQ(doc->work_buffer.count, kPointCapacity);
  EXPECT_EQ(texts()[0], "10000/10000");
  EXPECT_FALSE(black(120, 100));  // no ink for refused points
}

TEST_F(MouseToolsTest, BoxDrawsFeedbackThenFourStrokes) {
  gesture.tool_mode = ToolMode::Box;
  tool_button_down(tools, 100, 100);
  tool_pointer_move(tools, 140, 130);
  // Before any pen-down the tools' pen is the thin one.
  EXPECT_TRUE(black(100, 100) && black(139, 129) && black(120, 100) && black(100, 120));
  EXPECT_FALSE(black(140, 130));
  EXPECT_FALSE(black(101, 101));
  tool_button_up(tools, 140, 130);

  const std::vector<PointRecord> expected = {
      down(100, 100), down(132, 100), down(140, 100), up(140, 100),  // along x
      down(140, 100), down(140, 130), up(140, 130),                  // along y
      down(140, 130), down(108, 130), down(100, 130), up(100, 130),  // back along x
      down(100, 130), down(100, 100), up(100, 100)};                 // back along y
  EXPECT_EQ(points(), expected);
  EXPECT_TRUE(shell.checkpoint_pending);
  EXPECT_EQ(fake.repaint_requests(), 1);
}

TEST_F(MouseToolsTest, ShapeFeedbackUsesTheLinePenOnceSelected) {
  settings.line_width = 5;
  pens = make_pens(settings);
  drag(300, 300);
  gesture.tool_mode = ToolMode::Box;
  tool_button_down(tools, 100, 100);
  tool_pointer_move(tools, 160, 160);
  EXPECT_TRUE(black(130, 102));  // two pixels inside the top edge: a wide outline
}

struct CircleCase {
  int release_x, release_y;
  bool shift;
  std::vector<PointRecord> first_points;  // the curve's start
  int count;                              // points in all
};

TEST_F(MouseToolsTest, CircleNeedsARadiusOfNineAndShiftGivesTheEllipse) {
  const CircleCase cases[] = {
      {208, 200, false, {}, 0},  // radius 8: too small
      {205, 207, false, {}, 0},  // the square root of 74, 8.6, is cut to 8, not rounded to 9
      {206, 207, false, {down(200, 209), down(204, 207)}, 14},  // 9.2: radius 9
      {209, 200, false, {down(200, 209), down(204, 207)}, 14},  // radius 9, twelve on the curve
      {240, 220, true, {down(220, 220), down(230, 218), down(237, 215), down(240, 210)}, 14},
  };
  for (const CircleCase& c : cases) {
    doc->work_buffer.count = 0;
    shell.checkpoint_pending = false;
    gesture.tool_mode = ToolMode::Circle;
    fake.set_message_key_state(vk::kShift, c.shift);
    const int repaints = fake.repaint_requests();
    tool_button_down(tools, 200, 200);
    tool_button_up(tools, c.release_x, c.release_y);
    const std::vector<PointRecord> got = points();
    ASSERT_EQ(static_cast<int>(got.size()), c.count) << c.release_x;
    for (std::size_t i = 0; i < c.first_points.size(); ++i) EXPECT_EQ(got[i], c.first_points[i]);
    EXPECT_EQ(shell.checkpoint_pending, c.count > 0);
    EXPECT_EQ(fake.repaint_requests(), repaints + 1);
  }
}

TEST_F(MouseToolsTest, CircleFeedbackIsCentredOnThePress) {
  gesture.tool_mode = ToolMode::Circle;
  tool_button_down(tools, 200, 200);
  tool_pointer_move(tools, 220, 200);  // radius 20
  EXPECT_TRUE(black(180, 200));
  EXPECT_TRUE(black(200, 180));
  EXPECT_FALSE(black(200, 200));

  surface.clear();
  fake.set_message_key_state(vk::kShift, true);
  tool_pointer_move(tools, 240, 220);  // the ellipse in the box
  EXPECT_TRUE(black(200, 210));
  EXPECT_TRUE(black(220, 200));
  EXPECT_FALSE(black(180, 200));
}

struct StraightCase {
  int x, y;
  std::vector<PointRecord> expected;
};

TEST_F(MouseToolsTest, VerticalHorizontalFollowsTheLongerDistance) {
  const StraightCase cases[] = {
      {130, 130, {down(100, 100), down(100, 130), up(100, 130)}},  // equal: vertical
      {131, 130, {down(100, 100), down(131, 100), up(131, 100)}},
      {90, 60, {down(100, 100), down(100, 68), down(100, 60), up(100, 60)}},
  };
  for (const StraightCase& c : cases) {
    doc->work_buffer.count = 0;
    surface.clear();
    gesture.tool_mode = ToolMode::VerticalHorizontal;
    tool_button_down(tools, 100, 100);
    tool_pointer_move(tools, c.x, c.y);
    tool_button_up(tools, c.x, c.y);
    EXPECT_EQ(points(), c.expected) << c.x << "," << c.y;
    // The feedback runs along the same axis.
    const PointRecord end = c.expected[1];
    EXPECT_TRUE(black((100 + static_cast<int>(end.x)) / 2, (100 + static_cast<int>(end.y)) / 2));
  }
  EXPECT_FALSE(shell.checkpoint_pending);
}

TEST_F(MouseToolsTest, CancelledShapeGesturesGenerateNothing) {
  for (const ToolMode mode : {ToolMode::Box, ToolMode::Circle, ToolMode::VerticalHorizontal}) {
    gesture.tool_mode = mode;
    tool_button_down(tools, 100, 100);
    // The monitor saw the button released outside the window.
    gesture.gesture_cancelled = true;
    gesture.button_held = false;
    tool_pointer_move(tools, 160, 160);
    tool_button_up(tools, 160, 160);
    EXPECT_TRUE(points().empty()) << static_cast<int>(mode);
    EXPECT_EQ(black_pixels(), 0);
    // The next press clears the cancel.
    tool_button_down(tools, 100, 100);
    EXPECT_FALSE(gesture.gesture_cancelled);
    gesture.button_held = false;
  }
}

struct MoveCase {
  std::uint32_t move_after_ms;
  Vec2 offset_after_move;
};

TEST_F(MouseToolsTest, MovePictureFollowsThePointerAtMostEvery200Ms) {
  const MoveCase cases[] = {
      {150, {5, 5}},    // within 200 ms: only the release moves the layer
      {200, {5, 5}},    // not more than 200 ms
      {201, {25, 15}},  // the drag so far
  };
  for (const MoveCase& c : cases) {
    doc->layer_offset[0] = {5, 5};
    gesture.tool_mode = ToolMode::MovePicture;
    shell.checkpoint_pending = false;
    tool_button_down(tools, 100, 100);
    EXPECT_TRUE(shell.checkpoint_pending);
    fake.advance_ms(c.move_after_ms);
    tool_pointer_move(tools, 120, 110);
    EXPECT_EQ(doc->layer_offset[0], c.offset_after_move) << c.move_after_ms;
    fake.advance_ms(10);
    tool_button_up(tools, 130, 120);
    EXPECT_EQ(doc->layer_offset[0], (Vec2{35, 25}));
  }
  EXPECT_TRUE(points().empty());
}

TEST_F(MouseToolsTest, HiddenActiveLayerChangesNothing) {
  doc->layer_visible[0] = 0;
  doc->work_buffer.count = 3;
  gesture.fill_was_last = true;
  for (int mode = 0; mode <= 6; ++mode) {
    gesture.tool_mode = static_cast<ToolMode>(mode);
    fake.set_pointer_position({700, 400});
    tool_button_down(tools, 100, 100);
    EXPECT_TRUE(gesture.button_held);
    tool_pointer_move(tools, 180, 160);
    tool_button_up(tools, 180, 160);
    EXPECT_FALSE(gesture.button_held);
    EXPECT_EQ(gesture.last_window_pointer, (Point{700, 400}));
  }
  EXPECT_EQ(doc->work_buffer.count, 3);
  EXPECT_TRUE(gesture.fill_was_last);
  EXPECT_EQ(gesture.pointer_window_pos, (Point{}));
  EXPECT_EQ(doc->layer_offset[0], (Vec2{}));
  EXPECT_FALSE(doc->origin_placed);
  EXPECT_EQ(black_pixels(), 0);
  EXPECT_TRUE(texts().empty());
  EXPECT_FALSE(shell.checkpoint_pending);
  EXPECT_EQ(redraw.calls, 0);
}

TEST_F(MouseToolsTest, UnderdrawingOnlyTracksThePointer) {
  gesture.tool_mode = ToolMode::Underdrawing;
  drag(100, 100, {{150, 120}});
  EXPECT_TRUE(points().empty());
  EXPECT_EQ(black_pixels(), 0);
  EXPECT_EQ(gesture.pointer_window_pos, (Point{150, 120}));
  EXPECT_FALSE(shell.checkpoint_pending);
}

TEST_F(MouseToolsTest, FillClickHatchesWithoutVertexMarksAndCommits) {
  gesture.tool_mode = ToolMode::Fill;
  shell.vertex_display = true;
  bool marks_during_fill = true;
  redraw.draw = [&] {
    marks_during_fill = shell.vertex_display;
    surface.clear();
    drawing.rectangle(99, 50, 171, 60);
  };
  fake.set_message_key_state(vk::kShift, false);
  tool_button_down(tools, 120, 55);
  EXPECT_FALSE(marks_during_fill);
  EXPECT_TRUE(shell.vertex_display);
  EXPECT_EQ(redraw.calls, 1);
  EXPECT_EQ(points().size(), 10u);
  EXPECT_EQ(doc->layer_store[0].count, 10);
  EXPECT_TRUE(gesture.fill_was_last);
  EXPECT_EQ(gesture.count_before_fill, 0);
  EXPECT_TRUE(shell.checkpoint_pending);
  EXPECT_EQ(fake.repaint_requests(), 2);
  EXPECT_EQ(fake.sounds().size(), 1u);
  // Moves and releases do nothing in this mode.
  tool_pointer_move(tools, 130, 55);
  tool_button_up(tools, 130, 55);
  EXPECT_EQ(points().size(), 10u);
  // The next press in another mode forgets the fill.
  gesture.tool_mode = ToolMode::Box;
  tool_button_down(tools, 300, 300);
  EXPECT_FALSE(gesture.fill_was_last);
}

struct ModeChange {
  ToolMode before;
  ToolMode asked;
  bool toggle;
  ToolMode after;
};

TEST_F(MouseToolsTest, ModeChangesBeepAndRepaint) {
  const ModeChange cases[] = {
      {ToolMode::Line, ToolMode::Box, false, ToolMode::Box},
      {ToolMode::Box, ToolMode::Box, false, ToolMode::Box},
      {ToolMode::Line, ToolMode::Circle, true, ToolMode::Circle},
      {ToolMode::Circle, ToolMode::Circle, true, ToolMode::Line},
      {ToolMode::Fill, ToolMode::Underdrawing, true, ToolMode::Underdrawing},
  };
  int n = 0;
  for (const ModeChange& c : cases) {
    gesture.tool_mode = c.before;
    gesture.button_held = true;
    if (c.toggle) {
      toggle_tool_mode(gesture, services, c.asked);
    } else {
      set_tool_mode(gesture, services, c.asked);
    }
    ++n;
    EXPECT_EQ(gesture.tool_mode, c.after);
    EXPECT_TRUE(gesture.button_held);  // a gesture under way keeps its flags
    EXPECT_EQ(static_cast<int>(fake.sounds().size()), n);
    EXPECT_EQ(fake.repaint_requests(), n);
  }
}

}  // namespace
}  // namespace sorami
