// The working lists of the geometry operations, allocated once with the model: the segment
// list and the segment copy for cutting, the scratch list for simplifying and for the eraser's
// result. Nothing in them outlives a call.
#pragma once

#include "document/point_list.h"
#include "geometry/segments.h"

namespace sorami {

struct GeometryLists {
  SegmentList segment_list;
  SegmentList segment_copy;
  PointList scratch_list;
};

}  // namespace sorami
