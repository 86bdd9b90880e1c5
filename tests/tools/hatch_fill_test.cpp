// The hatch fill over a real window surface: the flood of the white region around the click,
// then the grey runs of the scanned rows turned into strokes, rows alternating like a plough.
#include "tools/hatch_fill.h"

#include <gtest/gtest.h>

#include <array>
#include <memory_resource>
#include <vector>

#include "tool_fixture.h"

namespace sorami {
namespace {

struct Box {
  int left, top, right, bottom;
};

struct HatchFillTest : ::testing::Test, ToolFixture {
  std::vector<Box> boxes;  // closed areas drawn with the thin pen, right and bottom exclusive

  // The redraw draws the frame of the layout and the boxes, as the display would.
  void SetUp() override {
    recorder.pointer_event_time = fake.tick_count() - 1;
    redraw.draw = [this] {
      surface.clear();
      DrawingContext dc(surface);
      const int w = settings.canvas_width;
      const int h = settings.canvas_height;
      dc.move_to(50, h + 50);
      dc.line_to(50, 50);
      dc.line_to(w + 50, 50);
      dc.line_to(w + 50, h + 50);
      if (shell.portrait_mode) {
        dc.move_to((w - h) / 2 + 50, 50);
        dc.line_to((w - h) / 2 + 50, w + 50);
        dc.line_to((w + h) / 2 + 50, w + 50);
        dc.line_to((w + h) / 2 + 50, 50);
      } else {
        dc.line_to(50, h + 50);
      }
      for (const Box& b : boxes) dc.rectangle(b.left, b.top, b.right, b.bottom);
    };
  }

  void use_canvas(int w, int h, bool portrait = false) {
    settings.canvas_width = w;
    settings.canvas_height = h;
    shell.portrait_mode = portrait;
    surface.resize(w + 100, (portrait ? w : h) + 100);
  }

  // The y of the first point of every stroke from the index given, in stroke order.
  std::vector<int> stroke_rows(std::size_t from = 0) const {
    std::vector<int> rows;
    bool in_stroke = false;
    const std::vector<PointRecord> all = points();
    for (std::size_t i = from; i < all.size(); ++i) {
      const PointRecord& p = all[i];
      if (!in_stroke) rows.push_back(static_cast<int>(p.y));
      in_stroke = p.pen != 0;
    }
    return rows;
  }

  int grey_pixels() const {
    int n = 0;
    for (int y = 0; y < surface.height(); ++y) {
      for (int x = 0; x < surface.width(); ++x) n += surface.pixel(x, y) == kHatchFillColour;
    }
    return n;
  }
};

std::vector<int> every(int first, int step, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(first + i * step);
  return out;
}

TEST_F(HatchFillTest, EmptyCanvasIsPloughedRowByRow) {
  doc->work_buffer.count = 2;
  const std::uint64_t start = fake.clock_ms();
  hatch_fill(tools, 400, 200, 200, 0);

  EXPECT_EQ(redraw.calls, 1);
  EXPECT_EQ(fake.clock_ms() - start, kHatchFillWaitMs);
  EXPECT_TRUE(gesture.fill_was_last);
  EXPECT_EQ(gesture.count_before_fill, 2);
  EXPECT_FALSE(recorder.recorder_enabled);
  // The whole inside of the frame is grey, the frame still black.
  EXPECT_EQ(grey_pixels(), 799 * 427);
  EXPECT_EQ(surface.pixel(50, 200), kBlack);

  // Rows 51, 55, ..., 475, each one stroke across columns 53..847: a point every 32 pixels and
  // the closing pair at the row's last column.
  EXPECT_EQ(stroke_rows(2), every(51, 4, 107));
  const std::vector<PointRecord> all = points();
  ASSERT_EQ(all.size(), 2u + 107u * 27u);
  std::vector<PointRecord> first_row(all.begin() + 2, all.begin() + 2 + 27);
  std::vector<PointRecord> expected;
  for (int x = 53; x <= 821; x += 32) expected.push_back(down(x, 51));
  expected.push_back(down(847, 51));
  expected.push_back(up(847, 51));
  EXPECT_EQ(first_row, expected);
  // The next row runs back from the right.
  EXPECT_EQ(all[2 + 27], down(847, 55));
  EXPECT_EQ(all[2 + 28], down(815, 55));
  EXPECT_EQ(all[2 + 53], up(53, 55));
}

struct RunCase {
  Vec2 offset;
  std::vector<PointRecord> expected;
};

TEST_F(HatchFillTest, RunsCloseAtTheFirstPixelAfterThem) {
  // Inside columns 100..169 and rows 51..58: the scanned rows 51 and 55.
  boxes = {{99, 50, 171, 60}};
  const RunCase cases[] = {
      {{0, 0},
       {down(100, 51), down(132, 51), down(164, 51), down(170, 51), up(170, 51), down(169, 55),
        down(137, 55), down(105, 55), down(99, 55), up(99, 55)}},
      // Layer coordinates, cut toward zero.
      {{10, 20.5},
       {down(90, 30), down(122, 30), down(154, 30), down(160, 30), up(160, 30), down(159, 34),
        down(127, 34), down(95, 34), down(89, 34), up(89, 34)}},
  };
  for (const RunCase& c : cases) {
    doc->work_buffer.count = 0;
    doc->layer_offset[0] = c.offset;
    hatch_fill(tools, 120, 55, 200, 0);
    EXPECT_EQ(points(), c.expected) << c.offset.x;
  }
}

struct SpacingCase {
  int width, height, divisor;
  int spacing, rows;
};

TEST_F(HatchFillTest, RowsAreTheCanvasWidthOverTheDivisorApart) {
  const SpacingCase cases[] = {
      {800, 428, 200, 4, 107},
      {800, 428, 50, 16, 27},
      {480, 256, 400, 1, 254},  // every row from 51 to 304
  };
  for (const SpacingCase& c : cases) {
    doc->work_buffer.count = 0;
    use_canvas(c.width, c.height);
    hatch_fill(tools, 300, 150, c.divisor, 0);
    EXPECT_EQ(stroke_rows(), every(51, c.spacing, c.rows)) << c.divisor;
    EXPECT_EQ(points().front(), down(53, 51));
    // The last row runs to the right after an odd number of rows.
    const int last_x = c.rows % 2 == 1 ? c.width + 47 : 53;
    EXPECT_EQ(points().back(), up(last_x, 51 + (c.rows - 1) * c.spacing));
  }
}

TEST_F(HatchFillTest, PortraitScansThePortraitFrame) {
  // Within the landscape field, and below it, where only the portrait frame reaches.
  for (const int click_y : {300, 700}) {
    doc->work_buffer.count = 0;
    use_canvas(800, 428, true);
    hatch_fill(tools, 450, click_y, 200, 0);
    // The flood stays between the portrait frame's sides at 236 and 664, down to row 849; the
    // scan covers columns 235..663 of rows 51, 55, ..., 847.
    EXPECT_EQ(surface.pixel(237, 849), kHatchFillColour) << click_y;
    EXPECT_EQ(surface.pixel(235, 100), kWhite);
    EXPECT_EQ(stroke_rows(), every(51, 4, 200));
    const std::vector<PointRecord> all = points();
    ASSERT_GT(all.size(), 31u);
    EXPECT_EQ(all.front(), down(237, 51));
    EXPECT_EQ(all[14], down(663, 51));  // the run reaches the last column
    EXPECT_EQ(all[15], up(663, 51));
    EXPECT_EQ(all[16], down(663, 55));
    EXPECT_EQ(all[31], up(236, 55));  // closed at the frame's side
  }
}

// With odd sizes the scan's columns are the halves cut one by one, 400 - 214 + 49 = 235 to
// 400 + 214 + 49 = 663, one short of the frame's inside, which reaches 664.
TEST_F(HatchFillTest, PortraitScanBoundsOfAnOddCanvas) {
  use_canvas(801, 429, true);
  hatch_fill(tools, 450, 700, 200, 0);
  EXPECT_EQ(surface.pixel(664, 100), kHatchFillColour);
  const std::vector<PointRecord> all = points();
  ASSERT_GT(all.size(), 16u);
  EXPECT_EQ(all.front(), down(237, 51));
  EXPECT_EQ(all[14], down(663, 51));  // the run reaches the last column
  EXPECT_EQ(all[15], up(663, 51));
  EXPECT_EQ(all[16], down(663, 55));
  EXPECT_EQ(stroke_rows(), every(51, 4, 200)) << "rows below 850";
}

struct ClickCase {
  bool portrait;
  int x, y;
  bool on_field;
};

// The field is the frame of the layout in force, its edges included: 50..850 by 50..478 in
// landscape, 236..664 by 50..850 in portrait.
TEST_F(HatchFillTest, OnlyClicksOnTheFieldFillAndTheFrameLineStopsTheFlood) {
  const ClickCase cases[] = {
      {false, 49, 200, false},  {false, 50, 200, true},  {false, 850, 200, true},
      {false, 851, 200, false}, {false, 400, 49, false}, {false, 400, 478, true},
      {false, 400, 479, false}, {true, 235, 300, false}, {true, 236, 300, true},
      {true, 664, 300, true},   {true, 665, 300, false}, {true, 100, 100, false},
      {true, 450, 850, true},   {true, 450, 851, false}, {true, 450, 49, false},
  };
  for (const ClickCase& c : cases) {
    use_canvas(800, 428, c.portrait);
    gesture.fill_was_last = false;
    redraw.calls = 0;
    surface.clear();
    const int sleeps = fake.sleep_count();
    hatch_fill(tools, c.x, c.y, 200, 0);
    EXPECT_EQ(gesture.fill_was_last, c.on_field) << c.portrait << ": " << c.x << "," << c.y;
    EXPECT_EQ(redraw.calls, c.on_field ? 1 : 0);
    EXPECT_EQ(fake.sleep_count(), sleeps + (c.on_field ? 1 : 0));
    // Every click on the field here lies on the frame line, which the flood does not cross.
    EXPECT_EQ(grey_pixels(), 0) << c.portrait << ": " << c.x << "," << c.y;
    EXPECT_TRUE(points().empty());
  }
}

TEST_F(HatchFillTest, ShiftJitterStaysWithinTwoPixelsAndRepeatsAfterEveryStart) {
  boxes = {{99, 50, 401, 120}};
  hatch_fill(tools, 200, 80, 200, 2);
  const std::vector<PointRecord> first = points();
  const std::vector<int> rows = every(51, 4, 17);  // rows 51..115 inside the box
  std::size_t stroke = 0;
  bool in_stroke = false;
  bool moved = false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    const PointRecord& p = first[i];
    ASSERT_LT(stroke, rows.size());
    EXPECT_LE(std::abs(p.y - rows[stroke]), 2.0) << i;
    moved |= p.y != rows[stroke];
    // The closing pen-down and pen-up share one offset.
    if (p.pen == 0) {
      EXPECT_EQ(p.y, first[i - 1].y) << i;
    }
    in_stroke = p.pen != 0;
    if (!in_stroke) ++stroke;
  }
  EXPECT_EQ(stroke, rows.size());
  EXPECT_TRUE(moved);

  // The sequence goes on from fill to fill, and starts the same after every start.
  doc->work_buffer.count = 0;
  hatch_fill(tools, 200, 80, 200, 2);
  EXPECT_NE(points(), first);
  doc->work_buffer.count = 0;
  gesture.fill_jitter = {};
  hatch_fill(tools, 200, 80, 200, 2);
  EXPECT_EQ(points(), first);
}

// Every visited pixel draws a number n and the offset is n mod 5 - 2: the first row visits
// columns 53.. from the left, the second 847.. from the right after the first row's 795.
TEST_F(HatchFillTest, TheFirstJitteredRowsTakeTheirNumbersInScanOrder) {
  boxes = {{99, 50, 401, 120}};
  hatch_fill(tools, 200, 80, 200, 2);
  const std::vector<PointRecord> all = points();
  const std::vector<PointRecord> first_rows = {
      down(100, 50), down(132, 52), down(164, 49), down(196, 52), down(228, 50), down(260, 50),
      down(292, 51), down(324, 50), down(356, 51), down(388, 50), down(400, 49), up(400, 49),
      down(399, 57), down(367, 56), down(335, 53), down(303, 54), down(271, 53), down(239, 55),
      down(207, 57), down(175, 56), down(143, 56), down(111, 54), down(99, 54),  up(99, 54),
  };
  ASSERT_GE(all.size(), first_rows.size());
  EXPECT_EQ(std::vector<PointRecord>(all.begin(), all.begin() + 24), first_rows);
}

TEST(FillJitter, IsTheDocumentedGeneratorFromOne) {
  FillJitter jitter;
  const std::array<int, 5> expected = {41, 18467, 6334, 26500, 19169};
  for (const int value : expected) EXPECT_EQ(jitter.next(), value);
}

TEST_F(HatchFillTest, NoMemoryForTheReadBackBeepsAndAppendsNothing) {
  std::pmr::memory_resource* previous =
      std::pmr::set_default_resource(std::pmr::null_memory_resource());
  hatch_fill(tools, 400, 200, 200, 0);
  std::pmr::set_default_resource(previous);
  EXPECT_TRUE(points().empty());
  EXPECT_EQ(fake.sounds().size(), 1u);
  EXPECT_FALSE(recorder.recorder_enabled);
  EXPECT_TRUE(gesture.fill_was_last);
}

}  // namespace
}  // namespace sorami
