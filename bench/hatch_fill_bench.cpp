// The hatch fill of the whole empty largest canvas (3840 x 2160): the flood, the read-back and
// the scan, target <= 20 ms. Its fixed 100 ms wait passes in the fake platform's virtual time,
// and the repaint before it is measured with the display (display_bench).
#include <benchmark/benchmark.h>

#include <memory>

#include "raster/drawing_context.h"
#include "raster/surface.h"
#include "services/pens.h"
#include "services_fixture.h"
#include "tools/hatch_fill.h"

namespace sorami {
namespace {

struct NoRedraw final : CanvasRedraw {
  void redraw_canvas() override {}
};

struct LargestCanvas : ServicesFixture {
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  RecorderState recorder;
  GestureState gesture;
  std::unique_ptr<GeometryLists> geometry = std::make_unique<GeometryLists>();
  Surface surface{3940, 2260};
  DrawingContext drawing{surface};
  Pens pens = make_pens(settings);
  NoRedraw redraw;
  ToolContext tools{*doc, recorder, gesture, *geometry, services, surface, drawing, pens, redraw};

  LargestCanvas() {
    settings.canvas_width = 3840;
    settings.canvas_height = 2160;
  }

  // The empty canvas as the repaint leaves it: white inside the frame.
  void redraw_frame() {
    surface.clear();
    DrawingContext dc(surface);
    dc.rectangle(50, 50, 3891, 2211);
    doc->work_buffer.count = 0;
  }
};

void BM_HatchFillWholeLargestCanvas(benchmark::State& state) {
  LargestCanvas canvas;
  const int divisor = static_cast<int>(state.range(0));
  const int jitter = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    canvas.redraw_frame();
    state.ResumeTiming();
    hatch_fill(canvas.tools, 1000, 1000, divisor, jitter);
    benchmark::DoNotOptimize(canvas.doc->work_buffer.count);
  }
  state.counters["points"] = canvas.doc->work_buffer.count;
}
BENCHMARK(BM_HatchFillWholeLargestCanvas)
    ->Args({200, 0})
    ->Args({200, 2})
    ->Args({400, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorami

BENCHMARK_MAIN();
