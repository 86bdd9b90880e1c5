// Saving and loading a full four-layer drawing file (40000 points, 480 KB): each target <= 5 ms,
// not counting the flush to the disk, which is measured on its own (it depends on the disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include "platform/fake/fake_platform.h"
#include "platform/posix/flush_to_disk.h"
#include "storage/drawing_files.h"
#include "storage/file_save.h"

namespace sorami {
namespace {

// A folder of the benchmark's own under the system's temporary folder.
struct BenchFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "sorami_storage_bench";
  BenchFolder() { std::filesystem::create_directories(path); }
  ~BenchFolder() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
};

std::unique_ptr<Document> full_drawing() {
  auto document = std::make_unique<Document>();
  for (int layer = 0; layer < kLayerCount; ++layer) {
    PointList& list = document->layer_store[layer];
    for (int i = 0; i < kPointCapacity; ++i) {
      list.records[i] = {static_cast<std::uint8_t>(i % 7 != 0), 50.0 + i % 800,
                         50.0 + (i / 800) * 30 + layer};
    }
    list.count = kPointCapacity;
  }
  return document;
}

void save_full(FakePlatform& fake, const Document& document, const std::filesystem::path& file) {
  save_file(fake.files(), file,
            [&](std::ostream& out) { write_drawing_file(out, document.layer_store); });
}

// Encoding, the temporary file, its write and the rename; the fake platform's flush is free.
void BM_SaveFullDrawingWithoutFlush(benchmark::State& state) {
  BenchFolder folder;
  FakePlatform fake;
  const auto document = full_drawing();
  const auto file = folder.path / "full.srm";
  for (auto _ : state) save_full(fake, *document, file);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_SaveFullDrawingWithoutFlush)->Unit(benchmark::kMillisecond);

// Opening the file, reading and decoding the four layers, refreshing the baselines.
void BM_LoadFullDrawing(benchmark::State& state) {
  BenchFolder folder;
  FakePlatform fake;
  const auto file = folder.path / "full.srm";
  save_full(fake, *full_drawing(), file);
  auto document = std::make_unique<Document>();
  auto journal = std::make_unique<UndoJournal>();
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    load_drawing_file(*document, *journal, in);
  }
  if (document->layer_store[3].count != kPointCapacity) state.SkipWithError("short load");
  state.counters["points"] = 4.0 * kPointCapacity;
}
BENCHMARK(BM_LoadFullDrawing)->Unit(benchmark::kMillisecond);

// What a real save adds: the temporary file's flush and the folder's, on this machine's disk.
void BM_FlushFullDrawingToDisk(benchmark::State& state) {
  BenchFolder folder;
  FakePlatform fake;
  const auto document = full_drawing();
  const auto file = folder.path / "full.srm";
  for (auto _ : state) {
    state.PauseTiming();
    save_full(fake, *document, file);  // fresh bytes for the flush to write back
    state.ResumeTiming();
    posix::flush_to_disk(file);
    posix::flush_to_disk(folder.path);
  }
}
BENCHMARK(BM_FlushFullDrawingToDisk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorami

BENCHMARK_MAIN();
