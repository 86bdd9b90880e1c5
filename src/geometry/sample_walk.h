// A straight segment walked in steps of about one pixel along its longer axis, as trimming and
// the eraser test it. Which samples fall inside a box is computed rather than walked: the
// truncated coordinates of the samples move monotonically along the segment, so the samples
// inside form one run, and a search that starts where the straight line crosses the box's
// bounds finds its ends in a few tests, however long the segment is.
#pragma once

#include <cstdint>

#include "document/point_list.h"
#include "geometry/segments.h"

namespace sorami {

// The points with left < trunc x < right and top < trunc y < bottom, every comparison strict.
// The bounds are 64-bit so that a square around any 32-bit position fits.
struct OpenBox {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;

  bool holds(std::int64_t px, std::int64_t py) const {
    return left < px && px < right && top < py && py < bottom;
  }
  // Coordinates are cut toward zero, saturating far outside the canvas.
  bool holds(Vec2 point) const;
};

// The samples first..last; empty when first > last.
struct SampleRange {
  std::int64_t first = 0;
  std::int64_t last = -1;
  bool empty() const { return first > last; }
};

class SampleWalk {
 public:
  explicit SampleWalk(const SegmentRecord& segment);

  const SegmentRecord& segment() const { return segment_; }
  // n, the larger of |trunc dx| and |trunc dy|, counted in 64 bits. The samples are 0..n-1;
  // the end itself is never sampled.
  std::int64_t steps() const { return n_; }
  // k times the difference, divided by n, plus the start: the product comes before the
  // division. Only for 0 <= k < n.
  Vec2 sample(std::int64_t k) const;
  // The samples among first..n-1 that lie in the box.
  SampleRange inside(const OpenBox& box, std::int64_t first) const;

 private:
  SegmentRecord segment_;
  double dx_;
  double dy_;
  std::int64_t n_;
};

// False only when neither the start nor any sample can lie in the box: the straight line
// between the segment's ends misses the box widened by a pixel against rounding.
bool may_enter(const SegmentRecord& segment, const OpenBox& box);
// True only when the start and every sample lie in the box.
bool surely_inside(const SegmentRecord& segment, const OpenBox& box);

}  // namespace sorami
