// The geometry operations at full capacity on the largest canvas (3840 x 2160), against their
// targets: erase_at <= 1 ms per call (it runs at every pointer move of an eraser stroke),
// trim_to_frame <= 2 ms, simplify (all passes, dense free-hand strokes) <= 3 ms,
// rotate_about_centre <= 1 ms, every other transform <= 0.2 ms.
//
// A full list does not fit back once something is cut (every cut adds a release and a press,
// and the trim writes every stroke end twice), so the eraser and the trim refuse it with a beep
// after doing all their work; the runs with fewer points show the whole way including the
// rebuild. The counter "rebuilt" is the share of calls that rebuilt.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>

#include "document/document.h"
#include "geometry/geometry_lists.h"
#include "geometry/simplify.h"
#include "geometry/transforms.h"
#include "geometry/trim.h"
#include "services_fixture.h"
#include "tools/eraser.h"

namespace sorami {
namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

struct Bench : ServicesFixture {
  CanvasField field() const { return {settings.canvas_width, settings.canvas_height, false}; }
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  std::unique_ptr<GeometryLists> lists = std::make_unique<GeometryLists>();
  std::unique_ptr<PointList> original = std::make_unique<PointList>();

  Bench() {
    settings.canvas_width = kWidth;
    settings.canvas_height = kHeight;
    settings.eraser_half_size = 64;
    load_test_beep();  // so that every refusal is recorded
  }
  // The share of calls that rebuilt the work buffer rather than beeping.
  double rebuilt(std::int64_t calls) const {
    return 1.0 - static_cast<double>(fake.sounds().size()) / static_cast<double>(calls);
  }
  void keep_original() { copy_list(doc->work_buffer, *original); }
  void restore() { copy_list(*original, doc->work_buffer); }
};

// Strokes of 20 points each, every point anywhere in the field (and a little beyond it), so
// that the segments are long: about 1500 pixels on average.
void long_strokes(PointList& list, int count, double margin) {
  std::mt19937 random(1);
  std::uniform_real_distribution<> x(50 - margin, 50 + kWidth + margin);
  std::uniform_real_distribution<> y(50 - margin, 50 + kHeight + margin);
  for (int i = 0; i < count; ++i) {
    list.records[i] = {static_cast<std::uint8_t>(i % 20 == 19 || i == count - 1 ? 0 : 1), x(random),
                       y(random)};
  }
  list.count = count;
}

// Free-hand strokes of 200 points, 1 to 4 pixels apart, turning gently as a hand does.
void free_hand_strokes(PointList& list) {
  std::mt19937 random(2);
  std::uniform_real_distribution<> unit(0, 1);
  double x = 0, y = 0, heading = 0, turn = 0;
  for (int i = 0; i < kPointCapacity; ++i) {
    if (i % 200 == 0) {
      x = 100 + unit(random) * (kWidth - 200);
      y = 100 + unit(random) * (kHeight - 200);
      heading = unit(random) * 6.28;
    }
    turn = 0.9 * turn + (unit(random) - 0.5) * 0.08;
    heading += turn;
    const double step = 1 + unit(random) * 3;
    x += step * std::sin(heading);
    y += step * std::cos(heading);
    list.records[i] = {static_cast<std::uint8_t>(i % 200 == 199 ? 0 : 1), std::trunc(x),
                       std::trunc(y)};
  }
  list.count = kPointCapacity;
}

void BM_EraseAt(benchmark::State& state) {
  Bench b;
  long_strokes(b.doc->work_buffer, static_cast<int>(state.range(0)), 0);
  b.keep_original();
  std::int64_t calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.restore();
    // Along a diagonal of the field, as an eraser stroke moves.
    const int ex = 50 + static_cast<int>((calls * 37) % kWidth);
    const int ey = 50 + static_cast<int>((calls * 21) % kHeight);
    ++calls;
    state.ResumeTiming();
    erase_at(b.doc->work_buffer, *b.lists, b.services, ex, ey);
  }
  state.counters["rebuilt"] = b.rebuilt(calls);
}
BENCHMARK(BM_EraseAt)->Arg(10000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// The worst case: one stroke whose every segment crosses the field through the square, so
// that every segment is cut (the result has too many pieces and is refused at the end).
void BM_EraseAtEverySegmentThroughTheSquare(benchmark::State& state) {
  Bench b;
  PointList& work = b.doc->work_buffer;
  std::mt19937 random(3);
  std::uniform_real_distribution<> spread(-1, 1);
  const double cx = 50 + kWidth / 2;
  const double cy = 50 + kHeight / 2;
  for (int i = 0; i < kPointCapacity; ++i) {
    const double side = i % 2 ? 1 : -1;
    work.records[i] = {static_cast<std::uint8_t>(i == kPointCapacity - 1 ? 0 : 1),
                       cx + side * (kWidth / 2) * std::fabs(spread(random)) + spread(random),
                       cy + side * (kHeight / 2) * spread(random) * 0.01 + spread(random)};
  }
  work.count = kPointCapacity;
  b.keep_original();
  for (auto _ : state) {
    state.PauseTiming();
    b.restore();
    state.ResumeTiming();
    erase_at(work, *b.lists, b.services, static_cast<int>(cx), static_cast<int>(cy));
  }
}
BENCHMARK(BM_EraseAtEverySegmentThroughTheSquare)->Unit(benchmark::kMicrosecond);

void BM_TrimToFrame(benchmark::State& state) {
  Bench b;
  long_strokes(b.doc->work_buffer, static_cast<int>(state.range(0)), 300);
  b.keep_original();
  std::int64_t calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.restore();
    ++calls;
    state.ResumeTiming();
    trim_to_frame(*b.doc, *b.lists, b.settings.canvas_width, b.settings.canvas_height);
  }
  state.counters["rebuilt"] = b.rebuilt(calls);
}
BENCHMARK(BM_TrimToFrame)->Arg(10000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_SimplifyFreeHand(benchmark::State& state) {
  Bench b;
  free_hand_strokes(b.doc->work_buffer);
  b.keep_original();
  for (auto _ : state) {
    state.PauseTiming();
    b.restore();
    state.ResumeTiming();
    simplify(b.doc->work_buffer, b.lists->scratch_list, kFineThreshold);
  }
  state.counters["points_left"] = b.doc->work_buffer.count;
}
BENCHMARK(BM_SimplifyFreeHand)->Unit(benchmark::kMicrosecond);

void BM_SimplifyFreeHandCoarse(benchmark::State& state) {
  Bench b;
  free_hand_strokes(b.doc->work_buffer);
  b.keep_original();
  for (auto _ : state) {
    state.PauseTiming();
    b.restore();
    state.ResumeTiming();
    simplify(b.doc->work_buffer, b.lists->scratch_list, kCoarseThreshold);
  }
  state.counters["points_left"] = b.doc->work_buffer.count;
}
BENCHMARK(BM_SimplifyFreeHandCoarse)->Unit(benchmark::kMicrosecond);

template <typename Transform>
void run_transform(benchmark::State& state, Transform transform) {
  Bench b;
  long_strokes(b.doc->work_buffer, kPointCapacity, 0);
  for (auto _ : state) {
    transform(b);
    benchmark::DoNotOptimize(b.doc->work_buffer.records[0]);
  }
}

void BM_RotateAboutCentre(benchmark::State& state) {
  run_transform(state,
                [](Bench& b) { rotate_about_centre(*b.doc, b.field(), b.settings.rotation_step); });
}
BENCHMARK(BM_RotateAboutCentre)->Unit(benchmark::kMicrosecond);

void BM_FlipHorizontal(benchmark::State& state) {
  run_transform(state, [](Bench& b) { flip_horizontal(*b.doc, b.field()); });
}
BENCHMARK(BM_FlipHorizontal)->Unit(benchmark::kMicrosecond);

void BM_FlipVertical(benchmark::State& state) {
  run_transform(state, [](Bench& b) { flip_vertical(*b.doc, b.field()); });
}
BENCHMARK(BM_FlipVertical)->Unit(benchmark::kMicrosecond);

void BM_ShiftAll(benchmark::State& state) {
  run_transform(state, [](Bench& b) { shift_all(*b.doc, 1, -1); });
}
BENCHMARK(BM_ShiftAll)->Unit(benchmark::kMicrosecond);

void BM_SwapAxes(benchmark::State& state) {
  run_transform(state, [](Bench& b) { swap_axes(*b.doc); });
}
BENCHMARK(BM_SwapAxes)->Unit(benchmark::kMicrosecond);

// Enlarging and shrinking in turn keeps the drawing in place over the iterations.
void BM_ScaleAboutCentre(benchmark::State& state) {
  bool enlarge = true;
  run_transform(state, [&](Bench& b) {
    scale_about_centre(*b.doc, b.field(), enlarge ? kEnlargeFactor : kShrinkFactor);
    enlarge = !enlarge;
  });
}
BENCHMARK(BM_ScaleAboutCentre)->Unit(benchmark::kMicrosecond);

void BM_ScaleAxes(benchmark::State& state) {
  bool enlarge = true;
  run_transform(state, [&](Bench& b) {
    scale_axes(*b.doc, b.field(), 1.0, enlarge ? kEnlargeFactor : kShrinkFactor);
    enlarge = !enlarge;
  });
}
BENCHMARK(BM_ScaleAxes)->Unit(benchmark::kMicrosecond);

void BM_RotateLeft90(benchmark::State& state) {
  run_transform(state, [](Bench& b) { rotate_left_90(*b.doc, b.field()); });
}
BENCHMARK(BM_RotateLeft90)->Unit(benchmark::kMicrosecond);

void BM_RotateRight90(benchmark::State& state) {
  run_transform(state, [](Bench& b) { rotate_right_90(*b.doc, b.field()); });
}
BENCHMARK(BM_RotateRight90)->Unit(benchmark::kMicrosecond);

// One iteration is a conversion each way; the figure is for the pair.
void BM_ConvertToPortraitAndBack(benchmark::State& state) {
  run_transform(state, [](Bench& b) {
    convert_to_portrait(*b.doc, b.field());
    convert_to_landscape(*b.doc, {kWidth, kHeight, true});
  });
}
BENCHMARK(BM_ConvertToPortraitAndBack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sorami

BENCHMARK_MAIN();
