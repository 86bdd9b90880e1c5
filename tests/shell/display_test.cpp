// The repaint on a real window surface: the frame of both layouts, the layers in their pens,
// the vertex marks, the origin marker and the status texts, and the hatch fill flooding what the
// repaint shows.
#include "shell/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "raster/colours.h"
#include "raster/drawing_context.h"
#include "shell/model.h"
#include "storage/profile_file.h"
#include "tools/hatch_fill.h"
#include "tools/mouse_tools.h"

namespace sorami {
namespace {

constexpr std::uint32_t kGrey = rgb(160, 160, 160);

struct DisplayTest : ::testing::Test {
  FakePlatform fake;
  std::unique_ptr<Model> model = make_model();
  GestureState gesture;
  Pens pens = make_pens(model->settings);
  Surface surface{900, 900};
  Display display{surface, fake.text_renderer(),
                  DisplaySources{model->settings, model->shell, model->document, gesture,
                                 model->draw_out, model->journal, model->key_bindings,
                                 model->key_names, pens, model->saved_drawing}};
  Document& doc = model->document;

  DisplayTest() { surface.resize(900, 528); }

  static void set_points(PointList& list, std::initializer_list<PointRecord> points) {
    list.count = 0;
    for (const PointRecord& p : points) list.records[list.count++] = p;
  }

  void repaint() {
    fake.box_text_renderer().clear_drawn();
    display.repaint();
  }
  // Every text drawn once in its order: a later repaint renders only the texts that changed.
  void repaint_whole() {
    fake.box_text_renderer().clear_drawn();
    display.repaint_whole();
  }
  std::vector<DrawnText> drawn() { return fake.box_text_renderer().drawn(); }
  std::uint32_t at(int x, int y) const { return surface.pixel(x, y); }
};

PointRecord down(double x, double y) {
  return {1, x, y};
}
PointRecord up(double x, double y) {
  return {0, x, y};
}

struct FramePixel {
  int x, y;
  std::uint32_t colour;
};

struct LayoutCase {
  bool portrait;
  int hint_x, hint_y;
  std::string_view hint;
  std::vector<FramePixel> pixels;
};

TEST_F(DisplayTest, FrameFollowsTheLayout) {
  const LayoutCase cases[] = {
      {false,
       430,
       503,
       "描き出し中は上下で速度調整、Escキーでキャンセルできます",
       {{50, 50, kBlack},
        {50, 478, kBlack},
        {850, 50, kBlack},
        {850, 478, kBlack},
        {450, 478, kBlack},
        {51, 51, kWhite},
        {49, 300, kWhite},
        {851, 300, kWhite}}},
      // The portrait frame, 428 wide and 800 high, centred under the landscape frame's top
      // edge; the landscape frame keeps its sides but not its bottom edge.
      {true,
       430,
       875,
       "Shift+PageUpで横画面に転送できます",
       {{236, 50, kBlack},
        {236, 600, kBlack},
        {664, 600, kBlack},
        {664, 850, kBlack},
        {450, 850, kBlack},
        {450, 851, kWhite},
        {235, 600, kWhite},
        {450, 478, kWhite},
        {50, 478, kBlack},
        {50, 479, kWhite},
        {850, 477, kBlack},
        {850, 478, kWhite}}},  // the right side's end point, which only the bottom edge drew
  };
  for (const LayoutCase& c : cases) {
    model->shell.portrait_mode = c.portrait;
    surface.resize(900, c.portrait ? 900 : 528);
    repaint();
    for (const FramePixel& p : c.pixels) {
      EXPECT_EQ(at(p.x, p.y), p.colour) << c.portrait << ": " << p.x << "," << p.y;
    }
    EXPECT_EQ(drawn().back(), (DrawnText{c.hint_x, c.hint_y, std::string(c.hint), kBlack, kWhite}));
  }
}

TEST_F(DisplayTest, OtherLayersAreGreyAndTheActiveOneBlackFromTheWorkBuffer) {
  doc.active_layer = 0;
  set_points(doc.work_buffer, {down(100, 100), down(200, 100), up(200, 150)});
  set_points(doc.layer_store[0], {down(100, 300), up(200, 300)});  // out of date
  set_points(doc.layer_store[1], {down(100, 200), up(200, 200)});
  doc.layer_offset[1] = {0.5, 10.4};  // the position adds a half before it is cut
  set_points(doc.layer_store[2], {down(100, 250), up(200, 250)});
  doc.layer_visible[2] = 0;
  set_points(doc.layer_store[3], {down(400, 400)});  // a single down point: a dot
  repaint();

  EXPECT_EQ(at(150, 100), kBlack);
  EXPECT_EQ(at(200, 125), kBlack);  // the segment into the closing up point
  EXPECT_EQ(at(150, 300), kWhite);
  EXPECT_EQ(at(151, 210), kGrey);
  EXPECT_EQ(at(101, 210), kGrey);
  EXPECT_EQ(at(100, 210), kWhite);
  EXPECT_EQ(at(150, 250), kWhite);  // hidden
  EXPECT_EQ(at(400, 400), kGrey);
  EXPECT_EQ(at(401, 400), kWhite);
}

TEST_F(DisplayTest, WidePensDrawEveryLayer) {
  model->settings.line_width = 3;
  pens = make_pens(model->settings);
  set_points(doc.work_buffer, {down(100, 100), up(200, 100)});
  set_points(doc.layer_store[1], {down(100, 200), up(200, 200)});
  repaint();
  EXPECT_EQ(at(150, 101), kBlack);
  EXPECT_EQ(at(150, 201), kGrey);
  EXPECT_EQ(at(150, 103), kWhite);
}

TEST_F(DisplayTest, VertexMarksStandAboveContinuingPointsOfTheActiveLayer) {
  model->shell.vertex_display = true;
  doc.layer_offset[0] = {10, 0};
  set_points(doc.work_buffer, {down(100, 100), down(120, 130), down(140, 100), up(160, 130)});
  set_points(doc.layer_store[1], {down(100, 300), down(120, 330), up(140, 300)});
  repaint();
  EXPECT_EQ(at(130, 127), kBlack);
  EXPECT_EQ(at(150, 97), kBlack);
  EXPECT_EQ(at(110, 97), kWhite);   // a stroke's first point
  EXPECT_EQ(at(170, 127), kWhite);  // the closing up point
  EXPECT_EQ(at(120, 327), kWhite);  // other layers get none
  // The centre cross moves with the active layer.
  EXPECT_EQ(at(452, 256), kBlack);
  EXPECT_EQ(at(460, 264), kBlack);
  EXPECT_EQ(at(452, 272), kBlack);
  EXPECT_EQ(at(467, 257), kBlack);

  display.redraw_canvas();
  EXPECT_EQ(at(130, 127), kWhite);
  EXPECT_EQ(at(460, 264), kWhite);
  EXPECT_EQ(at(130, 130), kBlack);
}

// A(1) B(0) C(pen) D(1) E(0) along one row: the replay draws A-B and, pressing at every pen
// but 0, C-D and D-E; so does the canvas, in either kind of layer.
TEST_F(DisplayTest, PenBytesOtherThanZeroAndOneAreDownAsInTheReplay) {
  struct PenCase {
    bool active;
    std::uint8_t pen;
  };
  for (const PenCase c : {PenCase{true, 2}, PenCase{false, 2}, PenCase{true, 255}}) {
    const double y = 100;
    PointList& list = c.active ? doc.work_buffer : doc.layer_store[1];
    doc.work_buffer.count = 0;
    set_points(list, {down(100, y), up(150, y), {c.pen, 200, y}, down(250, y), up(300, y)});
    repaint();
    const std::uint32_t ink = c.active ? kBlack : kGrey;
    EXPECT_EQ(at(125, 100), ink) << c.active << " " << int{c.pen};
    EXPECT_EQ(at(175, 100), kWhite) << c.active << " " << int{c.pen};
    EXPECT_EQ(at(200, 100), ink) << c.active << " " << int{c.pen};
    EXPECT_EQ(at(225, 100), ink) << c.active << " " << int{c.pen};
    EXPECT_EQ(at(275, 100), ink) << c.active << " " << int{c.pen};
    list.count = 0;
  }
}

// Lines to points far beyond the raster's range keep the direction the replay gives them.
TEST_F(DisplayTest, FarLinesCrossTheCanvasWhereTheReplayDrawsThem) {
  struct FarCase {
    const char* name;
    PointRecord from, to;
    int x, y;   // a pixel of the true line on the canvas
    int off_y;  // the same column off the true line
  };
  const FarCase cases[] = {
      {"to the far lower right", down(60, 60), up(60 + 4e6, 60 + 2e6), 460, 260, 460},
      {"to the far upper left", down(800, 400), up(800 - 3e6, 400 - 1.5e6), 400, 200, 100},
      {"between two far points", down(450 - 3e6, 300 - 1.5e6), up(450 + 3e6, 300 + 1.5e6), 450, 300,
       450},
  };
  for (const FarCase& c : cases) {
    set_points(doc.work_buffer, {c.from, c.to});
    repaint();
    EXPECT_EQ(at(c.x, c.y), kBlack) << c.name;
    EXPECT_EQ(at(c.x, c.off_y), kWhite) << c.name;
  }
}

TEST_F(DisplayTest, PointsFarOffTheSurfaceStillDrawTheirLinesIn) {
  model->shell.vertex_display = true;
  doc.origin_marker = {-1e300, 1e300};
  set_points(doc.work_buffer, {down(3e9, 100), down(100, 100), up(-1e300, 1e300)});
  set_points(doc.layer_store[1], {down(100, 200), up(4e9, 200)});
  repaint();
  EXPECT_EQ(at(200, 100), kBlack);
  EXPECT_EQ(at(800, 200), kGrey);
}

TEST_F(DisplayTest, OriginMarkerShowsOnlyWhileTheWorkBufferHasPoints) {
  doc.origin_marker = {400.7, 300.2};
  set_points(doc.layer_store[1], {down(100, 200), up(200, 200)});
  repaint();
  EXPECT_EQ(at(392, 292), kWhite);

  set_points(doc.work_buffer, {down(100, 100)});
  doc.layer_visible[0] = 0;  // shown whatever the active layer's visibility
  repaint();
  EXPECT_EQ(at(392, 292), kBlack);
  EXPECT_EQ(at(407, 307), kBlack);
  EXPECT_EQ(at(408, 300), kWhite);
  EXPECT_EQ(at(100, 100), kWhite);  // the hidden layer itself is not drawn
}

std::vector<DrawnText> texts_at(std::initializer_list<std::pair<Point, std::string>> list) {
  std::vector<DrawnText> out;
  for (const auto& [p, text] : list) out.push_back({p.x, p.y, text, kBlack, kWhite});
  return out;
}

// The built-in draw-out keys, as a user without key.ini reads them.
TEST_F(DisplayTest, TheStatusLineNamesTheDefaultDrawOutAndResumeKeys) {
  load_key_bindings(model->key_bindings, ProfileFile(fake.files(), "key.ini", ""));
  model->draw_out.interrupted_index = 3;
  repaint();
  const std::vector<DrawnText> got = drawn();
  for (const auto& text :
       texts_at({{{200, 0}, "描き出しボタンは Pause"}, {{450, 0}, "中断[3] 再開は Shift+Pause"}})) {
    EXPECT_NE(std::find(got.begin(), got.end(), text), got.end()) << text.utf8;
  }
}

TEST_F(DisplayTest, StatusTextsShowTheirValuesInOrder) {
  doc.active_layer = 1;
  doc.layer_visible = {1, 0, 1, 1};
  model->draw_out.remembered_pointer = Point{12, -34};
  model->journal.write_position = 5;
  model->key_bindings[table_index(KeyFunction::DrawOut)] = {'L', 1, 1};
  model->key_bindings[table_index(KeyFunction::ResumeDrawOut)] = {'R', 0, 0};
  gesture.tool_mode = ToolMode::Box;
  model->draw_out.interrupted_index = 77;
  model->settings.wait_ms = 33;
  doc.layer_store[0].count = 700;
  doc.layer_store[3].count = 500;
  model->shell.monitor_ended = true;
  repaint();
  std::vector<DrawnText> expected = texts_at({
      {{8, 20}, "layer 2"},
      {{96, 20}, "active  1O  2X  3O  4O "},
      {{320, 20}, "記憶したマウス座標( 12 , -34 )"},
      {{600, 20}, "UNDOメモリ 5 / 192000 / 240000"},
      {{200, 0}, "描き出しボタンは  Ctrl+Shift+L"},  // two blanks before Ctrl+
      {{400, 0}, "マウス箱描画モード"},
      {{450, 0}, "中断[77] 再開は R"},
      {{0, 503}, "wait 33ms bunkai0"},
      {{100, 214}, "描画スレッドが破棄されました。再起動して下さい。"},
      {{140, 503}, "About 40sec"},  // 1200 steps of the visible layers at 33 ms
  });
  std::vector<DrawnText> got = drawn();
  ASSERT_GE(got.size(), expected.size());
  got.resize(expected.size());
  EXPECT_EQ(got, expected);

  // Without an interruption, with subdividing and a live monitor, three texts go.
  model->draw_out.interrupted_index = 0;
  model->settings.subdivide = true;
  model->shell.monitor_ended = false;
  gesture.tool_mode = ToolMode::Underdrawing;
  repaint_whole();
  expected = texts_at({
      {{8, 20}, "layer 2"},
      {{96, 20}, "active  1O  2X  3O  4O "},
      {{320, 20}, "記憶したマウス座標( 12 , -34 )"},
      {{600, 20}, "UNDOメモリ 5 / 192000 / 240000"},
      {{200, 0}, "描き出しボタンは  Ctrl+Shift+L"},
      {{400, 0}, "したがきモード"},
      {{0, 503}, "wait 33ms bunkai1"},
      {{430, 503}, "描き出し中は上下で速度調整、Escキーでキャンセルできます"},
  });
  EXPECT_EQ(drawn(), expected);
}

// The estimate a repaint shows from the layers it kept is the replay's, after the other layers,
// their visibility or the frame holds change.
TEST_F(DisplayTest, TheEstimateFollowsTheOtherLayersAndTheHolds) {
  model->settings.wait_ms = 5;
  const auto zigzag = [](PointList& list, int strokes) {
    list.count = 0;
    for (int s = 0; s < strokes; ++s) {
      for (int i = 0; i < 20; ++i) {
        list.records[list.count++] = {kPenDown, 20.0 + 20 * i, 20.0 + 10 * s + (i % 2 ? 8 : 0)};
      }
      list.records[list.count++] = {kPenUp, 400, 20.0 + 10 * s};
    }
  };
  // The estimate's line, as a repaint draws it again where it changed.
  const auto shown_estimate = [&] {
    repaint();
    for (const DrawnText& t : drawn()) {
      if (t.utf8.starts_with("About ")) return t.utf8;
    }
    return std::string("(not drawn again)");
  };
  zigzag(doc.layer_store[0], 5);
  zigzag(doc.layer_store[2], 10);
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"at first", [] {}},
      {"another layer grows", [&] { zigzag(doc.layer_store[2], 30); }},
      {"another layer is hidden", [&] { doc.layer_visible[2] = 0; }},
      {"it shows again", [&] { doc.layer_visible[2] = 1; }},
      // Without holds nothing dwells: two steps a stroke fewer, at a pace that shows them.
      {"the holds go",
       [&] {
         model->settings.frame_hold_ms = 0;
         model->settings.wait_ms = 200;
       }},
  };
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(shown_estimate(), std::string(document_estimate_text(doc, model->settings).view()))
        << step.what;
  }
}

// The drawing's name stands before the draw-out key's line, cut to fit, with the changed mark.
TEST_F(DisplayTest, TheDrawingsNameAndChangedMarkLeadTheTopLine) {
  struct Case {
    std::string name;
    bool changed;
    std::string shown;  // empty: no text at (8, 0)
  };
  const Case cases[] = {
      {"", false, ""},
      {"", true, "無題 *"},
      {"/home/u/pictures/sample.srm", false, "sample.srm"},
      {"/home/u/pictures/sample.srm", true, "sample.srm *"},
      {"a_very_long_name_indeed.srm", false, "a_very_long_name_ind~"},
      {"ながいなまえのせんがです.srm", true, "ながいなまえのせんが~ *"},
  };
  for (const Case& c : cases) {
    model->saved_drawing.name = c.name;
    model->saved_drawing.changed = c.changed;
    repaint_whole();
    const std::vector<DrawnText> got = drawn();
    const auto at_start = std::find_if(got.begin(), got.end(),
                                       [](const DrawnText& t) { return t.x == 8 && t.y == 0; });
    EXPECT_EQ(at_start == got.end() ? "" : at_start->utf8, c.shown) << c.name;
  }
}

TEST_F(DisplayTest, RepaintLeavesTheToolsContextAlone) {
  DrawingContext tools_drawing(surface);
  tools_drawing.select_pen(pens.line);
  tools_drawing.move_to(300, 300);
  set_points(doc.work_buffer, {down(100, 100), up(200, 100)});
  model->shell.vertex_display = true;
  repaint();
  EXPECT_EQ(tools_drawing.pen(), pens.line);
  EXPECT_EQ(tools_drawing.position(), (Point{300, 300}));
}

// The fill's flood sees the drawing alone: the stale feedback the tools left and the vertex
// marks are gone before it, and the grey stays until the repaint that follows.
TEST_F(DisplayTest, FillFloodsWhatTheDrawingShows) {
  model->shell.beep_sound = {std::byte{1}};
  Services services{fake, model->settings, model->shell};
  DrawingContext tools_drawing(surface);
  ToolContext tools{doc,     model->recorder, gesture, model->geometry, services,
                    surface, tools_drawing,   pens,    display};
  model->recorder.pointer_event_time = fake.tick_count() - 1;
  // A closed box drawn as one stroke, inside columns 100..169 and rows 51..57; the vertex mark
  // of the point in its bottom edge lies inside, on row 55.
  set_points(doc.work_buffer, {down(99, 50), down(170, 50), down(170, 58), down(135, 58),
                               down(99, 58), down(99, 50), up(99, 50)});
  model->shell.vertex_display = true;
  display.repaint();
  ASSERT_EQ(surface.pixel(135, 55), kBlack);
  // Feedback across the box's inside, as a drag in another mode leaves it.
  tools_drawing.move_to(99, 53);
  tools_drawing.line_to(171, 53);

  gesture.tool_mode = ToolMode::Fill;
  tool_button_down(tools, 120, 55);
  EXPECT_EQ(surface.pixel(120, 53), kHatchFillColour);
  EXPECT_EQ(surface.pixel(120, 51), kHatchFillColour);
  EXPECT_EQ(surface.pixel(135, 55), kHatchFillColour);
  EXPECT_TRUE(model->shell.vertex_display);
  const std::vector<PointRecord> hatch(doc.work_buffer.records.begin() + 7,
                                       doc.work_buffer.records.begin() + doc.work_buffer.count);
  const std::vector<PointRecord> expected = {
      down(100, 51), down(132, 51), down(164, 51), down(170, 51), up(170, 51),
      down(169, 55), down(137, 55), down(105, 55), down(99, 55),  up(99, 55)};
  EXPECT_EQ(hatch, expected);
  EXPECT_EQ(doc.layer_store[0].count, 17);
}

}  // namespace
}  // namespace sorami
