// The replay through the real Qt backend into the X server of $DISPLAY, or into the Wayland
// compositor of $WAYLAND_DISPLAY (a wlroots one: the virtual pointer): 2000 steps at 16 and at
// 5 ms per step, idle and with every core busy, on a thread raised as the monitor raises itself.
// Each step's lateness is taken where the pointer move is handed to the injector, against the
// deadline the step waited for; printed are its median, p99 and maximum, and the drift (the
// last step's lateness less the first's). On X the key state comes from XInput2's raw events,
// or from the server at every read when run with SORAMI_KEY_STATE=query.
// Usage: DISPLAY=:N build/release/bench/replay_x11_bench
//        WAYLAND_DISPLAY=wayland-N build/release/bench/replay_x11_bench
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drawout/draw_out.h"
#include "drawout/replay_plan.h"
#include "platform/posix/thread_priority.h"
#include "platform/qt/qt_platform.h"
#include "platform/wayland/session_choice.h"
#include "replay_platform_probe.h"

namespace sorami {
namespace {

constexpr int kSteps = 2000;

struct Figures {
  double median_ms, p99_ms, max_ms, drift_ms;
};

double at(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  return values[index];
}

Figures replay_steps(Platform& platform, std::int32_t wait_ms) {
  auto state = std::make_unique<DrawOutState>();
  Settings settings;
  settings.wait_ms = wait_ms;
  ShellState shell;
  PointList& list = state->snapshot.layers[0];
  for (int i = 0; i < kSteps; ++i) {
    list.records[list.count++] = {0, 100.0 + i % 400, 100.0 + (i / 400) * 20};
  }
  state->snapshot.visible[0] = 1;
  MoveProbe probe(platform, *state);
  Services services{probe, settings, shell};
  DrawOut replay{services, *state};
  probe.begin_fine_timer();  // as draw_out brackets its steps
  inject_plan(replay, {&state->snapshot, 0, 0, probe.screen_layout(), plan_options(settings)});
  probe.end_fine_timer();

  std::vector<double> lateness;
  for (std::size_t k = 1; k < probe.moves().size(); ++k) {
    const MoveProbe::Move& move = probe.moves()[k];
    lateness.push_back(static_cast<double>(move.at_ns) / 1e6 -
                       static_cast<double>(move.deadline_ms));
  }
  return {at(lateness, 0.5), at(lateness, 0.99), at(lateness, 1.0),
          lateness.back() - lateness.front()};
}

// One spinning thread per core until the flag clears.
class BusyCores {
 public:
  BusyCores() {
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
      spinners_.emplace_back([this] {
        volatile std::uint64_t n = 0;
        while (run_.load(std::memory_order_relaxed)) n = n + 1;
      });
    }
  }
  ~BusyCores() {
    run_ = false;
    for (auto& t : spinners_) t.join();
  }

 private:
  std::atomic<bool> run_{true};
  std::vector<std::thread> spinners_;
};

}  // namespace
}  // namespace sorami

int main(int argc, char** argv) {
  using namespace sorami;
  QtPlatform platform(argc, argv);
  const char* source = std::getenv("SORAMI_KEY_STATE");
  if (wayland::choose_window_system(wayland::session_variables()) ==
      wayland::WindowSystem::Wayland) {
    std::puts("window system: Wayland, the virtual pointer");
  } else {
    std::printf("window system: X11, the key state %s\n",
                source && std::string_view(source) == "query" ? "asked of the server (XQueryKeymap)"
                                                              : "from XInput2 raw events");
  }
  std::printf("%-6s %-7s %10s %10s %10s %10s\n", "wait", "load", "median ms", "p99 ms", "max ms",
              "drift ms");
  for (const std::int32_t wait : {16, 5}) {
    for (const bool loaded : {false, true}) {
      // Made here, not on the raised thread, whose real-time policy they would inherit.
      std::unique_ptr<BusyCores> busy;
      if (loaded) busy = std::make_unique<BusyCores>();
      Figures f{};
      std::string priority;
      std::thread monitor([&] {
        priority = posix::describe(posix::raise_current_thread_priority());
        f = replay_steps(platform, wait);
      });
      monitor.join();
      std::printf("%-6d %-7s %10.3f %10.3f %10.3f %10.3f  (%s)\n", wait, loaded ? "busy" : "idle",
                  f.median_ms, f.p99_ms, f.max_ms, f.drift_ms, priority.c_str());
      std::fflush(stdout);
    }
  }
  return 0;
}
