// The pieces that survive a cut: written into the segment list from index 0 while the old
// segments are read from the segment copy, then turned back into the work buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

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

// Closes the pieces of a cut. When the cut dropped the closing dot, a new closing dot at the end
// of the last piece keeps that piece a drawn line instead of a lone pen-up point. False when the
// pieces would not fit the segment list.
bool close_pieces(PieceWriter& pieces, bool closing_dot_kept);
// Ends a cut: the closed pieces become the work buffer. False, with the work buffer unchanged,
// when the pieces or the points they give would not fit.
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

enum class StrokeCut {
  Untouched,  // every segment kept whole: the stroke's own points were appended
  Cut,        // the points of the pieces were appended
  TooLarge,   // the pieces or their points would not fit: nothing was appended
};

// The eraser's walk over one stroke (a run of points closed by its pen-up point, or the list's
// last run): its segments are cut by cut_segment(segment, pieces) and what survives is
// appended to `out`. A stroke the cut leaves whole keeps its points exactly as they were.
template <typename CutSegment>
StrokeCut cut_stroke(std::span<const PointRecord> stroke, GeometryLists& lists,
                     CutSegment cut_segment, PointList& out) {
  if (!points_to_segments(stroke, lists.segment_copy)) return StrokeCut::Untouched;
  const SegmentList& old = lists.segment_copy;
  PieceWriter pieces{lists.segment_list};
  bool closing_dot_kept = false;
  bool whole = true;
  for (int i = 0; i < old.count; ++i) {
    const std::int64_t before = pieces.count;
    cut_segment(old.records[i], pieces);
    closing_dot_kept = pieces.count > before;
    whole =
        whole && pieces.count == before + 1 && lists.segment_list.records[before] == old.records[i];
  }
  if (whole) {
    const auto room = static_cast<std::size_t>(kPointCapacity - out.count);
    if (stroke.size() > room) return StrokeCut::TooLarge;
    std::copy(stroke.begin(), stroke.end(), out.records.begin() + out.count);
    out.count += static_cast<std::int32_t>(stroke.size());
    return StrokeCut::Untouched;
  }
  // Only the closing point left of a stroke whose lines are all gone: nothing to draw.
  if (pieces.count == 1 && closing_dot_kept && old.count > 1) return StrokeCut::Cut;
  if (!close_pieces(pieces, closing_dot_kept)) return StrokeCut::TooLarge;
  const std::int32_t first = out.count;
  if (!append_segment_points(lists.segment_list, out)) return StrokeCut::TooLarge;
  // A stroke that ends in a dot comes back closed twice at the same place; once is enough.
  if (out.count - first >= 2) {
    const PointRecord& last = out.records[out.count - 1];
    const PointRecord& before_last = out.records[out.count - 2];
    if (last.pen == 0 && before_last.pen == 0 && last.x == before_last.x &&
        last.y == before_last.y) {
      --out.count;
    }
  }
  return StrokeCut::Cut;
}

}  // namespace sorami
