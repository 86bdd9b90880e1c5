// Reading the screen back through the real Qt backend from the X server of $DISPLAY: the time
// to capture a 1920 x 1080 box (MIT-SHM, or XGetImage where it is missing), and the memory the
// replay's read-back holds for a drawing that spans a 3840 x 2160 screen.
// Usage: DISPLAY=:N build/release/bench/capture_x11_bench   (an Xvfb of 3840 x 2160 or more)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "drawout/draw_out.h"
#include "drawout/read_back.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
  using namespace sorami;
  QtPlatform platform(argc, argv);
  std::vector<std::uint32_t> pixels(1920 * 1080);
  std::vector<double> ms;
  for (int i = 0; i < 50; ++i) {
    const auto begin = std::chrono::steady_clock::now();
    if (!platform.capture_screen({0, 0, 1920, 1080}, pixels)) {
      std::puts("this display cannot be read back");
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("capture 1920 x 1080: median %.2f ms, max %.2f ms\n", ms[ms.size() / 2], ms.back());

  // A stroke from corner to corner of a 3840 x 2160 screen, read back before and after.
  auto snapshot = std::make_unique<ReplaySnapshot>();
  snapshot->visible = {1, 1, 1, 1};
  PointList& list = snapshot->layers[0];
  list.records[list.count++] = {kPenDown, 0, 0};
  list.records[list.count++] = {kPenDown, 3839, 2159};
  list.records[list.count++] = {kPenUp, 3839, 2159};
  const ReplayPlan plan{snapshot.get(), 0, 0, ScreenLayout::of(std::array{Rect{0, 0, 3840, 2160}}),
                        PlanOptions{}};
  ReadBack read_back;
  read_back.prepare(plan, {});
  const auto begin = std::chrono::steady_clock::now();
  const bool before = read_back.capture_before(platform);
  const bool after = read_back.capture_after(platform);
  const double took =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  const Rect box = read_back.box();
  const double pixels_4k = static_cast<double>(box.width()) * box.height();
  // The digest (2 bytes), the changed bit, and one band of 32-bit pixels.
  const double bytes =
      pixels_4k * 2 + pixels_4k / 8 + static_cast<double>(box.width()) * 4 * kCaptureBandRows;
  std::printf("read-back of %d x %d: %s, both captures and the scoring %.1f ms, %.1f MB held\n",
              box.width(), box.height(), before && after ? "read" : "NOT read", took, bytes / 1e6);
  return 0;
}
