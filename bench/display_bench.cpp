// The repaint with four full layers of 10000 points, segments of about 20 pixels, on the
// largest canvas (3840 x 2160) and the default one (800 x 428): after one change to the active
// layer (a stroke point in Line mode, a step of the layer-move drag; targets <= 2 ms and
// <= 0.5 ms with width 1), after every layer changed (a load, an undo of all four; <= 5 ms and
// <= 1.5 ms), and drawn from nothing; and the repaint of the empty largest canvas that comes
// before a hatch fill's flood. Each is repeated, with the minimum, median and maximum reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "shell/display.h"
#include "shell/model.h"

namespace sorami {
namespace {

// Strokes of 50 points wandering over the canvas, every segment 20 pixels long in a random
// direction, turned back at the frame.
void fill_layer(PointList& list, int width, int height, std::uint32_t seed) {
  double x = 50 + width / 2.0;
  double y = 50 + height / 2.0;
  for (int i = 0; i < kPointCapacity; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double angle = (seed >> 8) * (6.283185307179586 / 16777216.0);
    const double nx = x + std::round(20 * std::cos(angle));
    const double ny = y + std::round(20 * std::sin(angle));
    x = nx < 50 || nx > 50 + width ? 2 * x - nx : nx;
    y = ny < 50 || ny > 50 + height ? 2 * y - ny : ny;
    list.records[i] = {static_cast<std::uint8_t>(i % 50 == 49 ? 0 : 1), x, y};
  }
  list.count = kPointCapacity;
}

struct Screen {
  FakePlatform fake;
  std::unique_ptr<Model> model = make_model();
  GestureState gesture;
  Pens pens;
  Surface surface;
  Display display;

  Screen(int width, int height, int line_width)
      : pens(make_pens_for(line_width)),
        surface(width + 100, height + 100),
        display(
            surface, fake.text_renderer(),
            DisplaySources{model->settings, model->shell, model->document, gesture, model->draw_out,
                           model->journal, model->key_bindings, pens, model->saved_drawing}) {
    model->settings.canvas_width = width;
    model->settings.canvas_height = height;
  }

  Pens make_pens_for(int line_width) {
    model->settings.line_width = line_width;
    return make_pens(model->settings);
  }

  void fill_all_layers() {
    Document& doc = model->document;
    const int w = model->settings.canvas_width;
    const int h = model->settings.canvas_height;
    fill_layer(doc.work_buffer, w, h, 1);
    for (int layer = 1; layer < kLayerCount; ++layer) {
      fill_layer(doc.layer_store[layer], w, h, static_cast<std::uint32_t>(layer + 1));
    }
    // The repaint that follows the load.
    display.repaint();
  }
};

// The last point of the full work buffer taken away and put back by turns, the repaint after
// each: what a stroke point in Line mode asks of it.
void BM_RepaintAfterAStrokePoint(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
  screen.fill_all_layers();
  PointList& work = screen.model->document.work_buffer;
  for (auto _ : state) {
    work.count = work.count == kPointCapacity ? kPointCapacity - 1 : kPointCapacity;
    screen.display.repaint();
    benchmark::DoNotOptimize(screen.surface.pixel(100, 100));
  }
}

// The active layer moved one pixel to and fro: a step of the layer-move drag.
void BM_RepaintAfterALayerMoveStep(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
  screen.fill_all_layers();
  Vec2& offset = screen.model->document.layer_offset[0];
  for (auto _ : state) {
    offset.x = offset.x == 0 ? 1 : 0;
    screen.display.repaint();
    benchmark::DoNotOptimize(screen.surface.pixel(100, 100));
  }
}

// The first point of every layer moved to and fro, as a load or an undo of all four changes
// them.
void BM_RepaintAfterEveryLayerChanged(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
  screen.fill_all_layers();
  Document& doc = screen.model->document;
  double shift = 1;
  for (auto _ : state) {
    doc.work_buffer.records[0].x += shift;
    for (int layer = 1; layer < kLayerCount; ++layer) doc.layer_store[layer].records[0].x += shift;
    shift = -shift;
    screen.display.repaint();
    benchmark::DoNotOptimize(screen.surface.pixel(100, 100));
  }
}

void repeated(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "line"})
      ->Args({3840, 2160, 1})
      ->Args({3840, 2160, 3})
      ->Args({800, 428, 1})
      ->Args({800, 428, 3})
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(15)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics(
          "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
      });
}
BENCHMARK(BM_RepaintAfterAStrokePoint)->Apply(repeated);
BENCHMARK(BM_RepaintAfterALayerMoveStep)->Apply(repeated);
BENCHMARK(BM_RepaintAfterEveryLayerChanged)->Apply(repeated);

void BM_RepaintFourFullLayers(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
  screen.fill_all_layers();
  for (auto _ : state) {
    screen.display.repaint_whole();
    benchmark::DoNotOptimize(screen.surface.pixel(100, 100));
  }
}
BENCHMARK(BM_RepaintFourFullLayers)->Apply(repeated);

void BM_RedrawEmptyLargestCanvasBeforeFill(benchmark::State& state) {
  Screen screen(3840, 2160, 1);
  for (auto _ : state) {
    screen.display.redraw_canvas();
    benchmark::DoNotOptimize(screen.surface.pixel(100, 100));
  }
}
BENCHMARK(BM_RedrawEmptyLargestCanvasBeforeFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorami

BENCHMARK_MAIN();
