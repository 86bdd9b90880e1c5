// Moving points between the work buffer, the layers, the slots and the baselines.
#include "document/document.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/layers.h"
#include "document/slots.h"

namespace sorami {
namespace {

// Moves points between the document's stores and checks counts, places and offsets. The work
// buffer holds the active layer's points, and selecting a layer commits them before loading the
// chosen one. Records are relative to their layer's offset, so the place on screen is record plus
// offset.
struct DocumentTest : ::testing::Test {
  std::unique_ptr<Document> doc = std::make_unique<Document>();

  static void fill(PointList& list, int n, double x0) {
    for (int i = 0; i < n; ++i) list.records[i] = {1, x0 + i, 0};
    list.count = n;
  }
};

TEST_F(DocumentTest, SelectingTheActiveLayerKeepsEverything) {
  fill(doc->work_buffer, 3, 10);
  doc->layer_offset[0] = {4, 5};
  select_layer(*doc, 0);
  EXPECT_EQ(doc->work_buffer.count, 3);
  EXPECT_EQ(doc->layer_store[0].count, 3);
  EXPECT_EQ(doc->work_buffer.records[2].x, 12);
  EXPECT_EQ(doc->layer_offset[0], (Vec2{4, 5}));
}

TEST_F(DocumentTest, ASlotKeepsTheScreenPlaceAcrossLayers) {
  doc->work_buffer.records[0] = {1, 1, 2};
  doc->work_buffer.count = 1;
  doc->layer_offset[0] = {10, 5};
  doc->layer_offset[1] = {-3, 4};
  save_slot(*doc, 0);
  select_layer(*doc, 1);
  load_slot(*doc, 0, 0);
  ASSERT_EQ(doc->work_buffer.count, 1);
  // On screen the point is at (1 + 10, 2 + 5) = (11, 7). Layer 1 is offset by (-3, 4), so the
  // record there becomes (11 + 3, 7 - 4) = (14, 3).
  EXPECT_EQ(doc->work_buffer.records[0], (PointRecord{1, 14, 3}));
}

TEST_F(DocumentTest, LoadingASlotNearTheCapacityTakesWhatFits) {
  fill(doc->memory_slot[1], 20, 500);
  doc->work_buffer.count = kPointCapacity - 10;
  load_slot(*doc, 1, kPointCapacity - 10);
  EXPECT_EQ(doc->work_buffer.count, kPointCapacity);
  // Loading starts at the given index, where ten places are left for twenty points: x 500 to 509
  // fit and the rest are dropped.
  EXPECT_EQ(doc->work_buffer.records[kPointCapacity - 1].x, 509);
}

TEST_F(DocumentTest, AnEmptyWorkBufferLeavesTheSlotsPicture) {
  fill(doc->work_buffer, 2, 30);
  save_slot(*doc, 3);
  doc->work_buffer.count = 0;
  // Saving nothing must not wipe the slot, so the load below still finds the two points.
  save_slot(*doc, 3);
  load_slot(*doc, 3, 0);
  EXPECT_EQ(doc->work_buffer.count, 2);
  EXPECT_EQ(doc->work_buffer.records[1].x, 31);
}

TEST_F(DocumentTest, AnEmptySlotLeavesTheWorkBuffer) {
  fill(doc->work_buffer, 2, 30);
  load_slot(*doc, 2, 0);
  EXPECT_EQ(doc->work_buffer.count, 2);
}

TEST_F(DocumentTest, BakingTheMoveKeepsThePictureOnScreen) {
  fill(doc->work_buffer, 2, 10);
  doc->layer_offset[0] = {3, -4};
  bake_active_move(*doc);
  // 10 + 3 and 0 - 4: the offset moves into the records and is then cleared, so their sum stays
  // the same.
  EXPECT_EQ(doc->work_buffer.records[0], (PointRecord{1, 13, -4}));
  EXPECT_EQ(doc->layer_offset[0], (Vec2{}));
}

TEST_F(DocumentTest, TotalsCountHiddenLayersAndBaselinesFollowEmptyLayers) {
  fill(doc->layer_store[0], 2, 0);
  fill(doc->layer_store[3], 5, 0);
  doc->layer_visible[3] = 0;
  // The total is 2 + 5 from the stores, although layer 3 is hidden and the work buffer is empty.
  EXPECT_EQ(total_points(*doc), 7);
  commit_and_refresh(*doc);  // the empty work buffer empties layer 0
  EXPECT_EQ(doc->baseline_store[0].count, 0);
  EXPECT_EQ(doc->baseline_store[3].count, 5);
}
}  // namespace
}  // namespace sorami
