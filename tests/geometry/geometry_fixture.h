// A document, the geometry lists and the default 800 x 428 landscape canvas.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "document/document.h"
#include "geometry/geometry_lists.h"
#include "geometry/pieces.h"
#include "geometry/transforms.h"
#include "geometry/trim.h"

namespace sorami {

// Gives each geometry test its own drawing and runs the trim on it. A test loads the work buffer
// with set_points, calls an operation and reads the result through points(), which stops at count
// because older records stay behind it. The counters in trim() add up over all calls in a test,
// and a result other than Done or TooLarge changes neither.
struct GeometryTest : ::testing::Test {
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  std::unique_ptr<GeometryLists> lists = std::make_unique<GeometryLists>();
  CanvasField field{800, 428, false};
  int cuts = 0;       // trims that cut
  int too_large = 0;  // trims refused for want of room

  void trim() {
    const CutResult result = trim_to_frame(*doc, *lists, field.width, field.height);
    if (result == CutResult::Done) ++cuts;
    if (result == CutResult::TooLarge) ++too_large;
  }

  void set_points(std::initializer_list<PointRecord> points) {
    PointList& work = doc->work_buffer;
    work.count = 0;
    for (const PointRecord& p : points) work.records[work.count++] = p;
  }
  std::vector<PointRecord> points() const {
    const PointList& work = doc->work_buffer;
    return {work.records.begin(), work.records.begin() + work.count};
  }
};

}  // namespace sorami
