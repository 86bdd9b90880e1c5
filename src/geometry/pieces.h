// The pieces that survive a cut: written into the segment list from index 0 while the old
// segments are read from the segment copy, then turned back into the work buffer.
#pragma once

#include <cstdint>

#include "document/point_list.h"
#include "geometry/geometry_lists.h"
#include "geometry/sample_walk.h"
#include "geometry/segments.h"

namespace sorami {

// A cut can leave more pieces than the list has places: those are counted, never written.
struct PieceWriter {
  SegmentList& segment_list;
  std::int64_t count = 0;

  void write(const SegmentRecord& piece) {
    if (count < kSegmentCapacity) segment_list.records[count] = piece;
    ++count;
  }
};

// Follows the samples of one segment in order and writes one piece for every run of kept
// samples: from the run's first sample (the segment's start, for a run that begins there) to
// the first sample after the run, or to the segment's own end when the run lasts to the last
// sample.
class RunWriter {
 public:
  RunWriter(const SampleWalk& walk, PieceWriter& out, bool start_kept);

  // Sample k and the samples after it, up to the next call, are kept or not.
  void from_sample(std::int64_t k, bool kept);
  // The samples first..n-1, of which those in `inside` are kept exactly when inside_kept.
  void over_samples(std::int64_t first, const SampleRange& inside, bool inside_kept);
  // Closes an open piece at the segment's end.
  void finish();

 private:
  const SampleWalk& walk_;
  PieceWriter& out_;
  bool kept_;
  Vec2 piece_start_;
};

// Ends a cut. When the cut dropped the closing dot, a new closing dot at the end of the last
// piece keeps that piece a drawn line instead of a lone pen-up point. False, with the work
// buffer unchanged, when the pieces or the points they give would not fit.
bool finish_cut(PieceWriter& pieces, bool closing_dot_kept, PointList& work_buffer);

enum class CutResult {
  NothingToCut,  // the work buffer has no segment form
  TooLarge,      // the pieces would not fit: the work buffer is as it was
  Done,
};

// The eraser's and the trim's common walk: every segment of the work buffer is cut by
// cut_segment(segment, pieces), then the pieces become the work buffer's points.
template <typename CutSegment>
CutResult cut_work_buffer(PointList& work_buffer, GeometryLists& lists, CutSegment cut_segment) {
  if (!points_to_segments(work_buffer, lists.segment_list)) return CutResult::NothingToCut;
  copy_segments(lists.segment_list, lists.segment_copy);
  const SegmentList& old = lists.segment_copy;
  PieceWriter out{lists.segment_list};
  bool closing_dot_kept = false;
  for (int i = 0; i < old.count; ++i) {
    const std::int64_t before = out.count;
    cut_segment(old.records[i], out);
    closing_dot_kept = out.count > before;  // the last segment is the closing dot
  }
  return finish_cut(out, closing_dot_kept, work_buffer) ? CutResult::Done : CutResult::TooLarge;
}

}  // namespace sorami
