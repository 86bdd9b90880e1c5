/*
 * Converts between the point list, where a pen value of 0 ends a stroke, and the segment list,
 * where strokes are told apart only by dots and by gaps between neighbours. Points (0, 0) and (5,
 * 0) with the pen down and (5, 5) with it up become two lines and a closing dot at (5, 5), and
 * come back as the same three points. Both ways back share one writer, which counts before it
 * writes so that a refusal leaves the target untouched.
 */
#include "geometry/segments.h"

#include <algorithm>
#include <cstddef>

namespace sorami {
namespace {

bool joined(const SegmentRecord& segment, const SegmentRecord& next) {
  return segment.x2 == next.x1 && segment.y2 == next.y1;
}

// The number of points segments_to_points writes for the list.
std::int64_t points_needed(const SegmentList& segment_list) {
  const int count = segment_list.count;
  if (count < 1) return 0;
  std::int64_t needed = 1;  // the closing dot's pen-up point
  for (int j = 0; j < count - 1; ++j) {
    const SegmentRecord& segment = segment_list.records[j];
    // These branches must stay in step with write_points, or its room check no longer matches what
    // it writes.
    if (is_dot(segment)) {
      needed += 2;
    } else if (joined(segment, segment_list.records[j + 1])) {
      needed += 1;
    } else {
      needed += 3;
    }
  }
  return needed;
}

// Written from index `start` of the list on.
bool write_points(const SegmentList& segment_list, PointList& list, int start) {
  if (points_needed(segment_list) > kPointCapacity - start) return false;
  const int count = segment_list.count;
  const auto& segments = segment_list.records;
  auto& points = list.records;
  int k = start;
  for (int j = 0; j < count - 1; ++j) {
    const SegmentRecord& s = segments[j];
    // The dot test comes first: a dot is released in place even when the next segment
    // starts there.
    if (is_dot(s)) {
      points[k++] = {1, s.x1, s.y1};
      points[k++] = {0, s.x1, s.y1};
    } else if (joined(s, segments[j + 1])) {
      points[k++] = {1, s.x1, s.y1};
    } else {
      points[k++] = {1, s.x1, s.y1};
      points[k++] = {1, s.x2, s.y2};
      points[k++] = {0, s.x2, s.y2};
    }
  }
  if (count > 0) {
    const SegmentRecord& closing_dot = segments[count - 1];
    points[k++] = {0, closing_dot.x1, closing_dot.y1};
  }
  list.count = k;
  return true;
}

}  // namespace

bool points_to_segments(const PointList& work_buffer, SegmentList& segment_list) {
  return points_to_segments(
      std::span<const PointRecord>(work_buffer.records.data(),
                                   static_cast<std::size_t>(std::max(work_buffer.count, 0))),
      segment_list);
}

bool points_to_segments(std::span<const PointRecord> points, SegmentList& segment_list) {
  const int count = static_cast<int>(points.size());
  if (count < 1) return false;
  int n = 0;
  for (int i = 0; i < count - 1; ++i) {
    // A pen-up point starts no line, which keeps the jump to the next stroke out; the line before
    // already ends on it.
    if (points[i].pen == 0) continue;
    segment_list.records[n++] = {points[i].x, points[i].y, points[i + 1].x, points[i + 1].y};
  }
  const PointRecord& last = points[count - 1];
  // Added even for a single point, so a non-empty input gives at least one segment.
  segment_list.records[n++] = {last.x, last.y, last.x, last.y};
  segment_list.count = n;
  return true;
}

bool segments_to_points(const SegmentList& segment_list, PointList& work_buffer) {
  return write_points(segment_list, work_buffer, 0);
}

bool append_segment_points(const SegmentList& segment_list, PointList& points) {
  return write_points(segment_list, points, points.count);
}

void copy_segments(const SegmentList& from, SegmentList& to) {
  // Clamping keeps a count outside the list's range from running past either array.
  const int count = std::clamp(from.count, 0, kSegmentCapacity);
  std::copy_n(from.records.begin(), count, to.records.begin());
  to.count = count;
}

}  // namespace sorami
