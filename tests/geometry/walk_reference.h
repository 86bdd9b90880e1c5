// What the tests of the eraser and the trim share to compare their fast paths with the
// unit-step walk: random drawings whose coordinates fall on, just off and between whole pixels,
// and the work buffer the walk's pieces give when written back as the operations write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "document/document.h"
#include "geometry/geometry_lists.h"
#include "geometry/pieces.h"
#include "geometry/segments.h"

namespace sorami {

class RandomDrawing {
 public:
  explicit RandomDrawing(std::uint32_t seed) : random_(seed) {}

  int pick(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(random_); }

  // A whole pixel, a half, just below the next pixel, or anywhere within one pixel of it.
  double coordinate(int lo, int hi) {
    const double whole = pick(lo, hi);
    switch (pick(0, 3)) {
      case 0:
        return whole;
      case 1:
        return whole + 0.5;
      case 2:
        return whole + 0.999;
      default:
        return whole + std::uniform_real_distribution<>(-1, 1)(random_);
    }
  }

 private:
  std::mt19937 random_;
};

// walk(segment, pieces) appends the pieces the unit-step walk keeps of one segment.
template <typename Walk>
void walked_result(const PointList& work, GeometryLists& reference, PointList& expected,
                   Walk walk) {
  copy_list(work, expected);
  points_to_segments(work, reference.segment_copy);
  std::vector<SegmentRecord> pieces;
  bool closing_dot_kept = false;
  for (int j = 0; j < reference.segment_copy.count; ++j) {
    const std::size_t before = pieces.size();
    walk(reference.segment_copy.records[j], pieces);
    closing_dot_kept = pieces.size() > before;
  }
  PieceWriter writer{reference.segment_list};
  for (const SegmentRecord& piece : pieces) writer.write(piece);
  finish_cut(writer, closing_dot_kept, expected);
}

}  // namespace sorami
