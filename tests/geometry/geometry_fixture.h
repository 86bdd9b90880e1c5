// A document, the geometry lists and the services on the fake platform, with the beep loaded
// so that every beep is recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "document/document.h"
#include "geometry/geometry_lists.h"
#include "services_fixture.h"

namespace sorami {

struct GeometryTest : ::testing::Test, ServicesFixture {
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  std::unique_ptr<GeometryLists> lists = std::make_unique<GeometryLists>();

  GeometryTest() { load_test_beep(); }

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
