#include "tools/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "document/saturate.h"

namespace sorami {
namespace {

// This literal, not 2 * pi from a library: the step count and the loop's end are tied to it.
constexpr double kFullTurn = 6.283185307179586;

bool work_buffer_full(const Document& document) {
  return document.work_buffer.count >= kPointCapacity;
}

}  // namespace

void generate_line(Document& document, RecorderState& recorder, Services& services, int x0, int y0,
                   int x1, int y1, bool record_first) {
  recorder.recorder_enabled = true;
  // 64 bits: the accumulators grow to n times the larger difference.
  const std::int64_t dx = std::int64_t{x1} - x0;
  const std::int64_t dy = std::int64_t{y1} - y0;
  const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  if (record_first) record_point(document, recorder, services.record_rule(), x0, y0, kPenDown);
  int c = 0;
  std::int64_t ax = 0;
  std::int64_t ay = 0;
  // A moved or loaded layer can put its coordinates far away; once the list is full every
  // further point is refused, so the walk may stop there.
  for (std::int64_t j = 0; j < n && !work_buffer_full(document); ++j) {
    ++c;
    // Strictly greater: the first point comes after 32 steps, every further one 33 later.
    if (c > 32) {
      record_point(document, recorder, services.record_rule(), static_cast<int>(x0 + ax / n),
                   static_cast<int>(y0 + ay / n), kPenDown);
      c = 0;
    }
    ax += dx;
    ay += dy;
  }
  record_point(document, recorder, services.record_rule(), x1, y1, kPenDown);
  record_point(document, recorder, services.record_rule(), x1, y1, kPenUp);
  recorder.recorder_enabled = false;
}

void generate_box(Document& document, RecorderState& recorder, Services& services, int x0, int y0,
                  int x1, int y1) {
  const Vec2 offset = document.layer_offset[document.active_layer];
  const int left = saturate_to_int32(x0 - offset.x);
  const int top = saturate_to_int32(y0 - offset.y);
  const int right = saturate_to_int32(x1 - offset.x);
  const int bottom = saturate_to_int32(y1 - offset.y);
  generate_line(document, recorder, services, left, top, right, top, true);
  generate_line(document, recorder, services, right, top, right, bottom, true);
  generate_line(document, recorder, services, right, bottom, left, bottom, true);
  generate_line(document, recorder, services, left, bottom, left, top, true);
  services.request_checkpoint();
}

void generate_ellipse(Document& document, RecorderState& recorder, Services& services, int x0,
                      int y0, int x1, int y1) {
  const double rx = std::abs(static_cast<double>(x0) - x1) * 0.5;
  const double ry = std::abs(static_cast<double>(y0) - y1) * 0.5;
  const double cx = static_cast<double>((std::int64_t{x0} + x1) / 2);
  const double cy = static_cast<double>((std::int64_t{y0} + y1) / 2);
  const double m = rx > ry ? rx : ry;
  if (m < kSmallestEllipseRadius) return;
  recorder.recorder_enabled = true;
  const Vec2 offset = document.layer_offset[document.active_layer];
  // Cutting m * -0.125 toward zero gives 10 + floor(m / 8) for these radii.
  const int steps = 10 - static_cast<int>(m * -0.125);
  const double step = kFullTurn / steps;
  // Repeated addition, not i * step: for about half of all step counts the sum stays just
  // below a full turn after the last step, and the curve takes one point more.
  double angle = 0.0;
  do {
    record_point(document, recorder, services.record_rule(),
                 saturate_to_int32(cx + rx * std::sin(angle) - offset.x),
                 saturate_to_int32(cy + ry * std::cos(angle) - offset.y), kPenDown);
    angle += step;
  } while (angle < kFullTurn);
  const int close_x = saturate_to_int32(cx - offset.x);
  const int close_y = saturate_to_int32(cy + ry - offset.y);
  record_point(document, recorder, services.record_rule(), close_x, close_y, kPenDown);
  record_point(document, recorder, services.record_rule(), close_x, close_y, kPenUp);
  services.request_checkpoint();
}

}  // namespace sorami
