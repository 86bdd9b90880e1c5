// A demonstration of the replay on the fake platform: a small drawing is replayed and every
// pointer move and button event is printed with its virtual time.
#include <cmath>
#include <cstdio>

#include "drawout/draw_out.h"
#include "platform/fake/fake_platform.h"
#include "shell/model.h"

int main() {
  using namespace sorami;
  FakePlatform platform;
  auto model = make_model();
  Services services{platform, model->settings, model->shell};
  Document& document = model->document;

  // A square and a small circle, each a stroke closed by its up point.
  PointList& layer = document.layer_store[0];
  auto add = [&layer](std::uint8_t pen, double x, double y) {
    layer.records[layer.count++] = {pen, x, y};
  };
  const double square[][2] = {{100, 100}, {160, 100}, {160, 160}, {100, 160}, {100, 100}};
  for (const auto& p : square) add(1, p[0], p[1]);
  add(0, 100, 100);
  for (int i = 0; i <= 12; ++i) {
    const double a = 2 * 3.141592653589793 * i / 12;
    add(1, 220 + 20 * std::cos(a), 130 + 20 * std::sin(a));
  }
  add(0, 240, 130);
  document.origin_marker = {100, 100};
  model->draw_out.remembered_pointer = ScreenPoint{400, 300};

  DrawOut replay{services, model->draw_out};
  const std::uint64_t start = platform.clock_ms();
  draw_out(replay, capture_from(document), 0, 0);

  std::printf("Replay of %d points at %d ms a step (%s), origin under the pointer at (400, 300):\n",
              total_points(document), model->settings.wait_ms.load(),
              duration_estimate_text(total_points(document), model->settings.wait_ms).c_str());
  for (const InjectedEvent& e : platform.events()) {
    const char* what = e.kind == InjectedEvent::Kind::Move    ? "move   "
                       : e.kind == InjectedEvent::Kind::Press ? "press  "
                                                              : "release";
    std::printf("%6llu ms  %s  %4d %4d\n", static_cast<unsigned long long>(e.time_ms - start), what,
                e.x, e.y);
  }
  return 0;
}
