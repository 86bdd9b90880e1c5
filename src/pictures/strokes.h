// A picture on its way into the work buffer: strokes as polylines of client positions, each
// replayed as its points pressed and its last point released.
#pragma once

#include <vector>

#include "document/point_list.h"

namespace sorami {

using Stroke = std::vector<Vec2>;

// A stroke of n points takes n records (n - 1 down, the last up); one of a single point is a
// dot: that point down, then up at the same place.
int records_needed(const std::vector<Stroke>& strokes);

// Douglas-Peucker: the fewest of the stroke's points, first and last kept, such that no
// dropped point lies farther than the tolerance from the polyline that remains. A closed
// stroke (first point = last) is split at its farthest point first, so it stays closed.
Stroke simplify_stroke(const Stroke& stroke, double tolerance);

struct FittedStrokes {
  std::vector<Stroke> strokes;
  double tolerance = 0.0;        // the tolerance it took; 0 when nothing needed simplifying
  bool strokes_dropped = false;  // even the coarsest tolerance left too many: whole strokes cut
};

// Simplifies with the starting tolerance (none when it is 0), then raises it step by step
// (half as much again each time, up to 8 px) until the records fit in the room; when even
// the coarsest step does not fit, the shortest strokes are left out until the rest fit.
FittedStrokes fit_into_room(const std::vector<Stroke>& strokes, double start_tolerance, int room);

// Writes the strokes behind the list's first `start` records, in layer coordinates (client
// position minus the offset). The caller has made them fit: nothing is written past the list.
void write_strokes(PointList& list, int start, const std::vector<Stroke>& strokes, Vec2 offset);

}  // namespace sorami
