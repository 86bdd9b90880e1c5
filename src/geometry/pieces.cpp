/*
 * Turns keep-or-drop verdicts on a segment's samples into surviving pieces and ends the cut. A
 * change to kept stores where a piece starts and a change to dropped writes it, so samples must
 * arrive in ascending order with finish last. Closing the list sets its count, which the
 * conversion back to points depends on.
 */
#include "geometry/pieces.h"

namespace sorami {

RunWriter::RunWriter(const SampleWalk& walk, PieceWriter& out, bool start_kept)
    : walk_(walk),
      out_(out),
      kept_(start_kept),
      piece_start_{walk.segment().x1, walk.segment().y1} {}

void RunWriter::from_sample(std::int64_t k, bool kept) {
  if (kept == kept_) return;
  const Vec2 p = walk_.sample(k);
  if (kept) {
    piece_start_ = p;
  } else {
    out_.write({piece_start_.x, piece_start_.y, p.x, p.y});
  }
  kept_ = kept;
}

// Reports at most three runs: for samples 0 to 9 with 3 to 5 inside and dropped, kept from 0,
// dropped from 3, kept from 6.
void RunWriter::over_samples(std::int64_t first, const SampleRange& inside, bool inside_kept) {
  const std::int64_t last = walk_.steps() - 1;
  if (first > last) return;
  if (inside.empty()) {
    from_sample(first, !inside_kept);
    return;
  }
  if (inside.first > first) from_sample(first, !inside_kept);
  from_sample(inside.first, inside_kept);
  if (inside.last < last) from_sample(inside.last + 1, !inside_kept);
}

void RunWriter::finish() {
  if (!kept_) return;
  const SegmentRecord& s = walk_.segment();
  out_.write({piece_start_.x, piece_start_.y, s.x2, s.y2});
  kept_ = false;
}

bool close_pieces(PieceWriter& pieces, bool closing_dot_kept) {
  // Past capacity the last piece was only counted, so it has no record to read.
  if (!closing_dot_kept && pieces.count > 0 && pieces.count <= kSegmentCapacity) {
    const SegmentRecord& last = pieces.segment_list.records[pieces.count - 1];
    pieces.write({last.x2, last.y2, last.x2, last.y2});
  }
  if (pieces.count > kSegmentCapacity) return false;
  pieces.segment_list.count = static_cast<std::int32_t>(pieces.count);
  return true;
}

bool finish_cut(PieceWriter& pieces, bool closing_dot_kept, PointList& work_buffer) {
  return close_pieces(pieces, closing_dot_kept) &&
         segments_to_points(pieces.segment_list, work_buffer);
}

}  // namespace sorami
