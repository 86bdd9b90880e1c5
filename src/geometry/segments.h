// The segment form of a drawing: every drawn line as a straight piece from one point to the
// next. Trimming and the eraser cut strokes in this form and turn what survives back into
// points; the conversions keep the geometry exactly and rebuild everything else from it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "document/point_list.h"

namespace sorami {

inline constexpr int kSegmentCapacity = 10000;

// One straight piece of a stroke in layer coordinates. A piece whose start equals its end is a
// dot: a press and release at one place.
struct SegmentRecord {
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  friend bool operator==(const SegmentRecord&, const SegmentRecord&) = default;
};

struct SegmentList {
  std::array<SegmentRecord, kSegmentCapacity> records;
  std::int32_t count = 0;  // entries at or beyond it are stale
};

// Coordinates are compared exactly, as doubles.
inline bool is_dot(const SegmentRecord& segment) {
  return segment.x1 == segment.x2 && segment.y1 == segment.y2;
}

// One segment for every point whose pen is down, to the next point, and then the closing dot
// at the last point, whatever its pen. False, with the segment list unchanged, for an empty
// work buffer. The result never holds more segments than the work buffer held points.
bool points_to_segments(const PointList& work_buffer, SegmentList& segment_list);
// The same for a run of points: one stroke, or any part of a list.
bool points_to_segments(std::span<const PointRecord> points, SegmentList& segment_list);

// Rebuilds the work buffer with pens 1 and 0 only: a dot is pressed and released in place, a
// segment joined to the next gives its start, one that ends a stroke gives its start, its end
// and the release there; the last segment is taken for the closing dot and gives one pen-up
// point at its start. Counts first: false, with the work buffer unchanged, when the points
// would not fit.
bool segments_to_points(const SegmentList& segment_list, PointList& work_buffer);
// The same points written behind the list's own; false, with the list unchanged, when they
// would not fit.
bool append_segment_points(const SegmentList& segment_list, PointList& points);

void copy_segments(const SegmentList& from, SegmentList& to);

}  // namespace sorami
