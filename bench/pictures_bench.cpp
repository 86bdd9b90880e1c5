// Pictures in and out through the paths the user meets: tracing a 1920 x 1080 line drawing
// from its file into the work buffer (<= 150 ms), importing an SVG of 10000 segments
// (<= 20 ms), exporting a full drawing as SVG and as PNG with the desktop's encoder (each
// <= 10 ms); and the peak memory and time of tracing 64 megapixels of line art and a
// 100-megapixel checkerboard, the command line's way and the window's (through the trace
// dialog's previewer).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <thread>

#include "geometry/canvas_layout.h"
#include "pictures/exports.h"
#include "pictures/picture_files.h"
#include "pictures/trace_preview.h"
#include "platform/qt/file_services_qt.h"

namespace sorami {
namespace {

// The initialiser of the static runs on the first call only, so later calls just return the stored
// path. A directory left by an earlier run is accepted, and the files in it are overwritten under
// their fixed names.
const std::filesystem::path& folder() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / "sorami_pictures_bench";
    std::filesystem::create_directories(p);
    return p;
  }();
  return path;
}

// Circles, lines and a wave, 3 px wide, black on white, as a binary PGM.
std::filesystem::path line_drawing_file() {
  constexpr int kW = 1920;
  constexpr int kH = 1080;
  // One byte per pixel, row after row, so the pixel (px, py) is at py * kW + px; 255 is white.
  std::string pixels(static_cast<std::size_t>(kW) * kH, static_cast<char>(255));
  const auto ink = [&](double x, double y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = static_cast<int>(x) + dx;
        const int py = static_cast<int>(y) + dy;
        // The diagonal starts at (0, 0), where the 3 x 3 dot reaches px = -1 and py = -1. Without
        // this test such a dot would write before the buffer or into the end of the row above.
        if (px >= 0 && py >= 0 && px < kW && py < kH) pixels[py * kW + px] = 0;
      }
    }
  };
  for (int c = 0; c < 12; ++c) {
    const double cx = 160 + (c % 6) * 320;
    const double cy = 270 + (c / 6) * 540;
    // With the larger radius of 200, a step of 0.002 radians moves at most 0.4 pixels, so the
    // outline has no gaps.
    for (double t = 0; t < 2 * std::numbers::pi; t += 0.002) {
      ink(cx + 140 * std::cos(t), cy + 200 * std::sin(t));
    }
  }
  for (double x = 0; x < kW; x += 0.5) {
    ink(x, 540 + 300 * std::sin(x / 90));
    ink(x, x * kH / kW);
  }
  const auto path = folder() / "drawing.pgm";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(path, std::ios::binary) << "P5\n" << kW << " " << kH << "\n255\n" << pixels;
  return path;
}

std::filesystem::path svg_file() {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"428\"><path d=\"M10 10";
  // The remainders keep x in 10 to 789 and y in 10 to 417, inside the 800 x 428 picture; i = 1
  // gives (47, 63).
  for (int i = 0; i < 10000; ++i) {
    svg += " L" + std::to_string(10 + (i * 37) % 780) + " " + std::to_string(10 + (i * 53) % 408);
  }
  svg += "\" fill=\"none\" stroke=\"black\"/></svg>";
  const auto path = folder() / "segments.svg";
  std::ofstream(path, std::ios::binary) << svg;
  return path;
}

std::unique_ptr<Document> full_drawing() {
  auto document = std::make_unique<Document>();
  for (int layer = 0; layer < kLayerCount; ++layer) {
    PointList& list = document->layer_store[layer];
    for (int i = 0; i < kPointCapacity; ++i) {
      // The flag is 0 on every twentieth point, which ends a stroke there. The 50 per layer keeps
      // the layers from coinciding: point 19 is (183, 297) on layer 0 and (183, 347) on layer 1.
      list.records[i] = {static_cast<std::uint8_t>(i % 20 != 19), 50.0 + (i * 7) % 800,
                         50.0 + (i * 13 + layer * 50) % 428};
    }
    list.count = kPointCapacity;
  }
  return document;
}

const Rect kFrame = canvas_layout(800, 428, false).frame;

void BM_TraceLineDrawing(benchmark::State& state) {
  qt::FileServicesQt services;
  const auto file = line_drawing_file();
  auto document = std::make_unique<Document>();
  for (auto _ : state) {
    const LoadedPicture picture = trace_image_file(services, file, kFrame, -1);
    benchmark::DoNotOptimize(place_picture(*document, picture, false, kDefaultTraceTolerance));
  }
  state.counters["points"] = document->work_buffer.count;
}
BENCHMARK(BM_TraceLineDrawing)->Unit(benchmark::kMillisecond);

// Big pictures through the same path, as PNG files as users have them: 64 and 100 megapixels
// of line art saved in colour, and a 100-megapixel checkerboard of single pixels in one bit a pixel
// (26 KB) that must stop early as noise. Each reports the process's peak memory, so run each
// alone (--benchmark_filter=BM_TraceBigLineArt/ and so on) for its own figure; the file is made
// by a child process, whose memory is not counted.
std::filesystem::path big_file(const char* name, int side, bool checkerboard) {
  const auto path = folder() / name;
  const pid_t child = fork();
  if (child == 0) {
    QImage image(side, side, checkerboard ? QImage::Format_Mono : QImage::Format_RGB32);
    if (checkerboard) {
      image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) image.setPixel(x, y, ((x + y) & 1) != 0 ? 1 : 0);
      }
    } else {
      image.fill(Qt::white);
      // A grid of circles and diagonals, 4 px wide.
      const auto ink = [&](double x, double y) {
        for (int dy = -2; dy < 2; ++dy) {
          for (int dx = -2; dx < 2; ++dx) {
            const int px = static_cast<int>(x) + dx;
            const int py = static_cast<int>(y) + dy;
            if (px >= 0 && py >= 0 && px < side && py < side) image.setPixel(px, py, 0xFF000000u);
          }
        }
      };
      for (int c = 0; c < 64; ++c) {
        const double cx = side / 16.0 + (c % 8) * side / 8.0;
        const double cy = side / 16.0 + (c / 8) * side / 8.0;
        for (double t = 0; t < 2 * std::numbers::pi; t += 0.0005) {
          ink(cx + side / 20.0 * std::cos(t), cy + side / 20.0 * std::sin(t));
        }
      }
      for (double x = 0; x < side; x += 0.5) {
        ink(x, x);
        ink(x, side - x);
      }
    }
    _exit(image.save(QString::fromStdString(path.string()), "PNG") ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return path;
}

double peak_memory_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void trace_big(benchmark::State& state, const std::filesystem::path& file) {
  qt::FileServicesQt services;
  PictureProblem problem = PictureProblem::None;
  std::size_t strokes = 0;
  for (auto _ : state) {
    const LoadedPicture picture = trace_image_file(services, file, kFrame, -1);
    problem = picture.problem;
    strokes = picture.strokes.size();
  }
  state.counters["peak_MB"] = peak_memory_mb();
  state.counters["strokes"] = static_cast<double>(strokes);
  state.counters["refused"] = problem != PictureProblem::None ? 1 : 0;
}

// The window's way: the image read once, its preview traced on the previewer's thread, then
// the values accepted.
void trace_big_in_window(benchmark::State& state, const std::filesystem::path& file) {
  qt::FileServicesQt services;
  PictureProblem problem = PictureProblem::None;
  std::size_t strokes = 0;
  for (auto _ : state) {
    const ReadImage read = read_image_file(services, file);
    problem = read.problem;
    if (read.problem != PictureProblem::None) continue;
    TracePreviewer preview(read.image, kFrame, {"%d %d %d %.2f", Language::English});
    const TraceValues values;
    preview.request(values);
    while (!preview.take_finished()) std::this_thread::yield();
    const LoadedPicture picture = preview.finish(values);
    problem = picture.problem;
    strokes = picture.strokes.size();
  }
  state.counters["peak_MB"] = peak_memory_mb();
  state.counters["strokes"] = static_cast<double>(strokes);
  state.counters["refused"] = problem != PictureProblem::None ? 1 : 0;
}

void BM_TraceBigLineArt(benchmark::State& state) {
  trace_big(state, big_file("line_art_64mp.png", 8000, false));
}
BENCHMARK(BM_TraceBigLineArt)->Unit(benchmark::kMillisecond)->Iterations(1);

// The largest picture allowed, in colour: its decoding holds no full picture in colour.
void BM_TraceBiggestLineArt(benchmark::State& state) {
  trace_big(state, big_file("line_art_100mp.png", 10000, false));
}
BENCHMARK(BM_TraceBiggestLineArt)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TraceBigCheckerboard(benchmark::State& state) {
  trace_big(state, big_file("checkerboard_100mp.png", 10000, true));
}
BENCHMARK(BM_TraceBigCheckerboard)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TraceBigLineArtInWindow(benchmark::State& state) {
  trace_big_in_window(state, big_file("line_art_64mp.png", 8000, false));
}
BENCHMARK(BM_TraceBigLineArtInWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TraceBigCheckerboardInWindow(benchmark::State& state) {
  trace_big_in_window(state, big_file("checkerboard_100mp.png", 10000, true));
}
BENCHMARK(BM_TraceBigCheckerboardInWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportSvg(benchmark::State& state) {
  qt::FileServicesQt services;
  const auto file = svg_file();
  auto document = std::make_unique<Document>();
  for (auto _ : state) {
    const LoadedPicture picture = import_svg_file(services, file, kFrame);
    benchmark::DoNotOptimize(place_picture(*document, picture, false, 0.0));
  }
  state.counters["points"] = document->work_buffer.count;
}
BENCHMARK(BM_ImportSvg)->Unit(benchmark::kMillisecond);

void BM_ExportSvg(benchmark::State& state) {
  const auto document = full_drawing();
  // The returned export is destroyed within the iteration, so releasing it is timed too.
  for (auto _ : state) benchmark::DoNotOptimize(export_svg(*document, kFrame, 1));
}
BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond);

void BM_ExportPng(benchmark::State& state) {
  qt::FileServicesQt services;
  const auto document = full_drawing();
  for (auto _ : state) benchmark::DoNotOptimize(export_png(services, *document, kFrame, 1));
}
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorami

BENCHMARK_MAIN();
