// The monitors, where the pointer can go: their rectangles need not fill their bounding box
// (monitors of unequal size, or set apart). The systems keep the pointer on a monitor: a
// position asked for elsewhere lands on the nearest monitor's nearest pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "platform/ground.h"

namespace sorami {

inline constexpr int kMaxMonitors = 16;

struct ScreenLayout {
  std::array<Rect, kMaxMonitors> monitors{};
  int count = 0;

  // The non-empty rectangles, as many as fit.
  static ScreenLayout of(std::span<const Rect> areas) {
    ScreenLayout layout;
    for (const Rect& area : areas) {
      if (area.empty() || layout.count == kMaxMonitors) continue;
      layout.monitors[static_cast<std::size_t>(layout.count++)] = area;
    }
    return layout;
  }
  std::span<const Rect> all() const { return {monitors.data(), static_cast<std::size_t>(count)}; }
  // The monitor that shows the position; null off every monitor.
  const Rect* monitor_at(Point p) const {
    for (const Rect& area : all()) {
      if (area.contains(p)) return &area;
    }
    return nullptr;
  }
  bool contains(Point p) const { return monitor_at(p) != nullptr; }
  // Where the pointer lands when asked to go to the position.
  Point clamp(Point p) const {
    Point best = p;
    long long best_distance = -1;
    for (const Rect& area : all()) {
      const int x = std::clamp(p.x, area.left, area.right - 1);
      const int y = std::clamp(p.y, area.top, area.bottom - 1);
      const long long dx = static_cast<long long>(x) - p.x;
      const long long dy = static_cast<long long>(y) - p.y;
      const long long distance = dx * dx + dy * dy;  // within 64 bits for 32-bit coordinates
      if (best_distance < 0 || distance < best_distance) {
        best_distance = distance;
        best = {x, y};
      }
    }
    return best;
  }
  // The box around every monitor; empty without one.
  Rect bounds() const {
    if (count == 0) return {};
    Rect box = monitors[0];
    for (const Rect& area : all()) {
      box = {std::min(box.left, area.left), std::min(box.top, area.top),
             std::max(box.right, area.right), std::max(box.bottom, area.bottom)};
    }
    return box;
  }
};

}  // namespace sorami
