#include "geometry/sample_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/saturate.h"

namespace sorami {
namespace {

// Below this size a sample strays from the segment's bounding box by far less than a pixel;
// larger or non-finite coordinates always take the exact path.
constexpr double kBoundingBoxLimit = 1099511627776.0;  // 2^40

std::int64_t cut(double value) {
  return saturate_to_int32(value);
}

bool within_bounding_box_limit(const SegmentRecord& s) {
  // Written so that a NaN fails.
  return std::fabs(s.x1) < kBoundingBoxLimit && std::fabs(s.y1) < kBoundingBoxLimit &&
         std::fabs(s.x2) < kBoundingBoxLimit && std::fabs(s.y2) < kBoundingBoxLimit;
}

// Narrows the range to the samples where `holds` is true. `holds` must be monotone along the
// segment (false then true, or true then false), so its values at the two ends of the range
// tell whether it changes inside, and a bisection finds where.
template <typename Holds>
void narrow(SampleRange& range, Holds holds) {
  if (range.empty()) return;
  const bool at_first = holds(range.first);
  const bool at_last = holds(range.last);
  if (at_first && at_last) return;
  if (!at_first && !at_last) {
    range = {};
    return;
  }
  std::int64_t same = range.first;  // holds(same) == at_first
  std::int64_t changed = range.last;
  while (changed - same > 1) {
    const std::int64_t middle = same + (changed - same) / 2;
    if (holds(middle) == at_first) {
      same = middle;
    } else {
      changed = middle;
    }
  }
  if (at_first) {
    range.last = same;
  } else {
    range.first = changed;
  }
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
  SampleRange range{first, n_ - 1};
  const double nd = static_cast<double>(n_);
  const auto x_at = [&](std::int64_t k) {
    return cut(static_cast<double>(k) * dx_ / nd + segment_.x1);
  };
  const auto y_at = [&](std::int64_t k) {
    return cut(static_cast<double>(k) * dy_ / nd + segment_.y1);
  };
  narrow(range, [&](std::int64_t k) { return x_at(k) > box.left; });
  narrow(range, [&](std::int64_t k) { return x_at(k) < box.right; });
  narrow(range, [&](std::int64_t k) { return y_at(k) > box.top; });
  narrow(range, [&](std::int64_t k) { return y_at(k) < box.bottom; });
  return range;
}

// A coordinate inside the box lies strictly between the bounds also before it is cut, and a
// sample lies within a small fraction of a pixel of the segment's bounding box.
bool may_enter(const SegmentRecord& s, const OpenBox& box) {
  if (!within_bounding_box_limit(s)) return true;
  return std::max(s.x1, s.x2) + 1.0 > static_cast<double>(box.left) &&
         std::min(s.x1, s.x2) - 1.0 < static_cast<double>(box.right) &&
         std::max(s.y1, s.y2) + 1.0 > static_cast<double>(box.top) &&
         std::min(s.y1, s.y2) - 1.0 < static_cast<double>(box.bottom);
}

// A coordinate at least one pixel inside a bound stays inside it when it is cut.
bool surely_inside(const SegmentRecord& s, const OpenBox& box) {
  if (!within_bounding_box_limit(s)) return false;
  return std::min(s.x1, s.x2) >= static_cast<double>(box.left + 2) &&
         std::max(s.x1, s.x2) <= static_cast<double>(box.right - 2) &&
         std::min(s.y1, s.y2) >= static_cast<double>(box.top + 2) &&
         std::max(s.y1, s.y2) <= static_cast<double>(box.bottom - 2);
}

}  // namespace sorami
