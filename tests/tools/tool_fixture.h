// The parts the mouse tools work on, as start-up makes them: a window surface the size of the
// default client area, the tools' own drawing context on it, and a canvas redraw that the test
// can fill in (the real one is the shell's display).
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "point_printing.h"
#include "raster/drawing_context.h"
#include "raster/surface.h"
#include "services/pens.h"
#include "services_fixture.h"
#include "tools/mouse_tools.h"
#include "tools/tool_context.h"

namespace sorami {

inline PointRecord down(double x, double y) {
  return {1, x, y};
}
inline PointRecord up(double x, double y) {
  return {0, x, y};
}

struct TestCanvasRedraw final : CanvasRedraw {
  int calls = 0;
  std::function<void()> draw;
  void redraw_canvas() override {
    ++calls;
    if (draw) draw();
  }
};

struct ToolFixture : ServicesFixture {
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  RecorderState recorder;
  GestureState gesture;
  std::unique_ptr<GeometryLists> geometry = std::make_unique<GeometryLists>();
  // Room for the portrait client area; the default landscape one in use.
  Surface surface{900, 900};
  DrawingContext drawing{surface};
  Pens pens = make_pens(settings);
  TestCanvasRedraw redraw;
  ToolContext tools{*doc, recorder, gesture, *geometry, services, surface, drawing, pens, redraw};

  ToolFixture() {
    surface.resize(900, 528);
    load_test_beep();
  }

  std::vector<PointRecord> points() const {
    const PointList& work = doc->work_buffer;
    return {work.records.begin(), work.records.begin() + work.count};
  }

  // A press, moves through the points given, and the release at the last one (or at the press
  // when there are none).
  void drag(int x, int y, std::initializer_list<std::pair<int, int>> moves = {}) {
    tool_button_down(tools, x, y);
    for (const auto& [mx, my] : moves) {
      fake.advance_ms(10);
      tool_pointer_move(tools, mx, my);
      x = mx;
      y = my;
    }
    tool_button_up(tools, x, y);
  }
};

}  // namespace sorami
