// The replay's pace against the real clock: 2000 steps at 5 ms into an injector that does
// nothing, idle and with every core busy, with and without the raised thread priority.
// Prints the per-step interval error (median, p99, max) and the drift over the run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "drawout/draw_out.h"
#include "platform/fake/fake_platform.h"
#include "platform/posix/thread_priority.h"

namespace sorami {
namespace {

constexpr int kSteps = 2000;
constexpr std::int32_t kWaitMs = 5;

struct PaceFigures {
  double median_ms, p99_ms, max_ms, drift_ms;
  std::string priority;
};

PaceFigures run_pace(bool raise_priority) {
  PaceFigures figures{};
  std::thread replay([&] {
    figures.priority = raise_priority ? posix::describe(posix::raise_current_thread_priority())
                                      : std::string("default");
    FakePlatform platform(FakeTime::RealTime);
    DrawOutState state;
    std::vector<std::chrono::steady_clock::time_point> wakes;
    wakes.reserve(kSteps + 1);
    state.pacing_clock = platform.clock_ms();
    platform.sleep_until_ms(state.pacing_clock + 1);  // start on a millisecond boundary
    state.pacing_clock = platform.clock_ms();
    wakes.push_back(std::chrono::steady_clock::now());
    for (int step = 0; step < kSteps; ++step) {
      pace(platform, state, kWaitMs);
      wakes.push_back(std::chrono::steady_clock::now());
    }
    std::vector<double> errors;
    for (std::size_t i = 1; i < wakes.size(); ++i) {
      const double interval =
          std::chrono::duration<double, std::milli>(wakes[i] - wakes[i - 1]).count();
      errors.push_back(std::abs(interval - kWaitMs));
    }
    std::sort(errors.begin(), errors.end());
    figures.median_ms = errors[errors.size() / 2];
    figures.p99_ms = errors[errors.size() * 99 / 100];
    figures.max_ms = errors.back();
    const double total =
        std::chrono::duration<double, std::milli>(wakes.back() - wakes.front()).count();
    figures.drift_ms = total - kSteps * kWaitMs;
  });
  replay.join();
  return figures;
}

// Keeps every core busy while it lives.
class CpuLoad {
 public:
  CpuLoad() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      workers_.emplace_back([this] {
        volatile std::uint64_t spin = 0;
        while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
      });
    }
  }
  ~CpuLoad() {
    stop_ = true;
    for (auto& w : workers_) w.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

void report(const char* load, bool raise) {
  const PaceFigures f = run_pace(raise);
  std::printf("%-7s %-22s median %.3f ms  p99 %.3f ms  max %.3f ms  drift %+.3f ms\n", load,
              f.priority.c_str(), f.median_ms, f.p99_ms, f.max_ms, f.drift_ms);
}

}  // namespace
}  // namespace sorami

int main() {
  std::printf("pace: %d steps at %d ms, interval error |actual - wait|\n", sorami::kSteps,
              sorami::kWaitMs);
  sorami::report("idle", false);
  sorami::report("idle", true);
  {
    sorami::CpuLoad load;
    sorami::report("loaded", false);
    sorami::report("loaded", true);
  }
  return 0;
}
