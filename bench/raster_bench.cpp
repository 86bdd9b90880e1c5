// The window surface's costs: flooding the whole largest client area (target: a few tens of
// ms), the worst case for the flood fill's stack, and a repaint's worth of strokes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "raster/colours.h"
#include "raster/drawing_context.h"
#include "raster/flood_fill.h"
#include "raster/surface.h"

namespace sorami {
namespace {

// The portrait client area of the largest canvas, 3840 + 100 on each side.
constexpr int kLargestSide = 3940;

void BM_FloodFillWholeLargestSurface(benchmark::State& state) {
  Surface surface(kLargestSide, kLargestSide);
  std::uint32_t colour = rgb(128, 128, 128);
  for (auto _ : state) {
    flood_fill(surface, kLargestSide / 2, kLargestSide / 2, colour);
    colour = colour == kWhite ? rgb(128, 128, 128) : kWhite;
  }
  state.counters["pixels"] = static_cast<double>(kLargestSide) * kLargestSide;
}
BENCHMARK(BM_FloodFillWholeLargestSurface)->Unit(benchmark::kMillisecond);

// One-pixel teeth joined at the top: every row holds as many runs as it can.
void BM_FloodFillCombLargestSurface(benchmark::State& state) {
  Surface surface(kLargestSide, kLargestSide);
  for (int x = 1; x < kLargestSide; x += 2) surface.fill_rect(x, 1, x + 1, kLargestSide, kBlack);
  std::uint32_t colour = rgb(128, 128, 128);
  for (auto _ : state) {
    flood_fill(surface, 0, kLargestSide - 1, colour);
    colour = colour == kWhite ? rgb(128, 128, 128) : kWhite;
  }
}
BENCHMARK(BM_FloodFillCombLargestSurface)->Unit(benchmark::kMillisecond);

// A full layer of 10000 points, strokes of short segments as the recorder leaves them.
void BM_RepaintFullLayer(benchmark::State& state) {
  Surface surface(900, 528);
  const int width = static_cast<int>(state.range(0));
  std::vector<Point> points;
  std::uint32_t seed = 12345;
  int x = 450;
  int y = 264;
  for (int i = 0; i < 10000; ++i) {
    seed = seed * 1103515245u + 12345u;
    x = 50 + (x - 50 + static_cast<int>((seed >> 16) % 17) - 8 + 800) % 800;
    y = 50 + (y - 50 + static_cast<int>((seed >> 8) % 17) - 8 + 428) % 428;
    points.push_back({x, y});
  }
  for (auto _ : state) {
    surface.clear();
    DrawingContext dc(surface);
    dc.select_pen(line_pen(width));
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i % 50 == 0) {
        dc.rectangle(points[i].x, points[i].y, points[i].x + 1, points[i].y + 1);
        dc.move_to(points[i].x, points[i].y);
      } else {
        dc.line_to(points[i].x, points[i].y);
      }
    }
    benchmark::DoNotOptimize(surface.pixel(450, 264));
  }
}
BENCHMARK(BM_RepaintFullLayer)->Arg(1)->Arg(3)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorami

BENCHMARK_MAIN();
