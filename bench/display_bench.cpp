// The repaint: four full layers of 10000 points, segments of about 20 pixels, on the largest
// canvas (3840 x 2160, target <= 6 ms with width 1; clearing its 36 MB surface alone costs 2 to
// 4 ms) and on the default 800 x 428 canvas (target <= 1 ms); and the repaint of the empty
// largest canvas that comes before a hatch fill's flood.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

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
        display(surface, fake.text_renderer(),
                DisplaySources{model->settings, model->shell, model->document, gesture,
                               model->draw_out, model->journal, model->key_bindings, pens}) {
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
  }
};

void BM_RepaintFourFullLayers(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
  screen.fill_all_layers();
  for (auto _ : state) {
    screen.display.repaint();
    benchmark::DoNotOptimize(screen.surface.pixel(100, 100));
  }
}
BENCHMARK(BM_RepaintFourFullLayers)
    ->ArgNames({"w", "h", "line"})
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 3})
    ->Args({800, 428, 1})
    ->Args({800, 428, 3})
    ->Unit(benchmark::kMillisecond);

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
