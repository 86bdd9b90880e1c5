#include "geometry/sample_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/saturate.h"
#include "geometry/clip_side.h"

namespace sorami {
namespace {

// Below this size a sample strays from the straight line between the segment's ends by far
// less than a pixel; larger or non-finite coordinates always take the exact path.
constexpr double kShortcutLimit = 1099511627776.0;  // 2^40

std::int64_t cut(double value) {
  return saturate_to_int32(value);
}

bool within_shortcut_limit(const SegmentRecord& s) {
  // Written so that a NaN fails.
  return std::fabs(s.x1) < kShortcutLimit && std::fabs(s.y1) < kShortcutLimit &&
         std::fabs(s.x2) < kShortcutLimit && std::fabs(s.y2) < kShortcutLimit;
}

// The samples of the range where `holds` is true, given its values at the range's two ends.
// `holds` must be monotone along the segment (false then true, or true then false), so those
// values tell whether it changes inside. The change is looked for from `guess`, the sample
// where the geometry says it lies, in steps that double outward, then by bisection: the guess
// only steers the search, which stays exact wherever it starts.
template <typename Holds>
SampleRange holding(const SampleRange& range, Holds holds, bool at_first, bool at_last,
                    double guess) {
  if (at_first && at_last) return range;
  if (!at_first && !at_last) return {};
  std::int64_t same = range.first;  // holds(same) == at_first
  std::int64_t changed = range.last;
  if (changed - same > 1) {
    // Written so that a NaN guess falls to the middle.
    const bool usable = guess > static_cast<double>(same) && guess < static_cast<double>(changed);
    const std::int64_t start =
        usable ? static_cast<std::int64_t>(guess) : same + (changed - same) / 2;
    const std::int64_t first_look = std::clamp(start, same + 1, changed - 1);
    if (holds(first_look) == at_first) {
      same = first_look;
      for (std::int64_t step = 1; same + step < changed; step *= 2) {
        if (holds(same + step) != at_first) {
          changed = same + step;
          break;
        }
        same += step;
      }
    } else {
      changed = first_look;
      for (std::int64_t step = 1; changed - step > same; step *= 2) {
        if (holds(changed - step) == at_first) {
          same = changed - step;
          break;
        }
        changed -= step;
      }
    }
  }
  while (changed - same > 1) {
    const std::int64_t middle = same + (changed - same) / 2;
    if (holds(middle) == at_first) {
      same = middle;
    } else {
      changed = middle;
    }
  }
  return at_first ? SampleRange{range.first, same} : SampleRange{changed, range.last};
}

SampleRange intersect(const SampleRange& a, const SampleRange& b) {
  return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

// Where a coordinate passes from trunc c <= bound to trunc c > bound: cutting toward zero
// moves the crossing to bound + 1 above zero and leaves it at bound below.
double above_crossing(std::int64_t bound) {
  return static_cast<double>(bound >= 0 ? bound + 1 : bound);
}

// Where a coordinate passes from trunc c < bound to trunc c >= bound.
double below_crossing(std::int64_t bound) {
  return static_cast<double>(bound > 0 ? bound : bound - 1);
}

}  // namespace

bool OpenBox::holds(Vec2 point) const {
  return holds(cut(point.x), cut(point.y));
}

SampleWalk::SampleWalk(const SegmentRecord& segment)
    : segment_(segment),
      dx_(segment.x2 - segment.x1),
      dy_(segment.y2 - segment.y1),
      n_(std::max(std::abs(cut(dx_)), std::abs(cut(dy_)))) {}

Vec2 SampleWalk::sample(std::int64_t k) const {
  const double kd = static_cast<double>(k);
  const double nd = static_cast<double>(n_);
  return {kd * dx_ / nd + segment_.x1, kd * dy_ / nd + segment_.y1};
}

SampleRange SampleWalk::inside(const OpenBox& box, std::int64_t first) const {
  const SampleRange range{first, n_ - 1};
  if (range.empty()) return range;
  const double nd = static_cast<double>(n_);
  // The samples of `within` where low < trunc c < high, on one axis.
  const auto between = [&](const SampleRange& within, double start, double difference,
                           std::int64_t low, std::int64_t high) {
    const auto at = [&](std::int64_t k) {
      return cut(static_cast<double>(k) * difference / nd + start);
    };
    // The sample where the coordinate reaches a value, from the straight line.
    const auto reaches = [&](double c) { return (c - start) * nd / difference; };
    const std::int64_t at_first = at(within.first);
    const std::int64_t at_last = at(within.last);
    const SampleRange above = holding(
        within, [&](std::int64_t k) { return at(k) > low; }, at_first > low, at_last > low,
        reaches(above_crossing(low)));
    if (above.empty()) return above;
    return intersect(above, holding(
                                within, [&](std::int64_t k) { return at(k) < high; },
                                at_first < high, at_last < high, reaches(below_crossing(high))));
  };
  const SampleRange across = between(range, segment_.x1, dx_, box.left, box.right);
  if (across.empty()) return across;
  return between(across, segment_.y1, dy_, box.top, box.bottom);
}

// A coordinate inside the box lies strictly between the bounds also before it is cut, and a
// sample lies within a small fraction of a pixel of the straight line between the segment's
// ends: when that line misses the box widened by a pixel, so does every sample.
bool may_enter(const SegmentRecord& s, const OpenBox& box) {
  if (!within_shortcut_limit(s)) return true;
  const double left = static_cast<double>(box.left) - 1.0;
  const double top = static_cast<double>(box.top) - 1.0;
  const double right = static_cast<double>(box.right) + 1.0;
  const double bottom = static_cast<double>(box.bottom) + 1.0;
  // The bounding box first: it needs no division and turns most segments away.
  if (std::max(s.x1, s.x2) < left || std::min(s.x1, s.x2) > right || std::max(s.y1, s.y2) < top ||
      std::min(s.y1, s.y2) > bottom) {
    return false;
  }
  const double dx = s.x2 - s.x1;
  const double dy = s.y2 - s.y1;
  double t0 = 0.0;
  double t1 = 1.0;
  return clip_side(-dx, s.x1 - left, t0, t1) && clip_side(dx, right - s.x1, t0, t1) &&
         clip_side(-dy, s.y1 - top, t0, t1) && clip_side(dy, bottom - s.y1, t0, t1);
}

// A coordinate at least one pixel inside a bound stays inside it when it is cut.
bool surely_inside(const SegmentRecord& s, const OpenBox& box) {
  if (!within_shortcut_limit(s)) return false;
  return std::min(s.x1, s.x2) >= static_cast<double>(box.left + 2) &&
         std::max(s.x1, s.x2) <= static_cast<double>(box.right - 2) &&
         std::min(s.y1, s.y2) >= static_cast<double>(box.top + 2) &&
         std::max(s.y1, s.y2) <= static_cast<double>(box.bottom - 2);
}

}  // namespace sorami
