// Moving points between the work buffer, the layers, the slots and the baselines.
#include "document/document.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/layers.h"
#include "document/slots.h"
#include "services_fixture.h"

namespace sorami {
namespace {

// Runs the document's layer, slot, merge and baseline functions on a heap-allocated Document with
// faked services, then checks counts and coordinates. Points under edit sit in the work buffer,
// while the layer stores hold what was last committed, so tests fill either side depending on
// which one a function should read. The fill helper overwrites from index 0 with pen-down points
// at x0, x0 + 1 and so on, y 0, and sets the count, so refilling a list replaces its contents.
struct DocumentTest : ::testing::Test, ServicesFixture {
  std::unique_ptr<Document> doc = std::make_unique<Document>();

  static void fill(PointList& list, int n, double x0) {
    for (int i = 0; i < n; ++i) list.records[i] = {1, x0 + i, 0};
    list.count = n;
  }
};

TEST_F(DocumentTest, SelectingTheActiveLayerKeepsEverything) {
  fill(doc->work_buffer, 3, 10);
  doc->layer_offset[0] = {4, 5};
  // Reselecting layer 0 still commits the three points to its store. The offset stays separate
  // from the coordinates: the last x is 10 + 2 = 12, not 16.
  select_layer(*doc, services, 0);
  EXPECT_EQ(doc->work_buffer.count, 3);
  EXPECT_EQ(doc->layer_store[0].count, 3);
  EXPECT_EQ(doc->work_buffer.records[2].x, 12);
  EXPECT_EQ(doc->layer_offset[0], (Vec2{4, 5}));
}

TEST_F(DocumentTest, SelectingALayerCommitsTheOldAndMarksTheNew) {
  fill(doc->work_buffer, 3, 10);
  fill(doc->layer_store[2], 5, 100);
  // The old points must reach store 0 before the five points of layer 2 replace them in the work
  // buffer, or they would be lost.
  select_layer(*doc, services, 2);
  EXPECT_EQ(doc->layer_store[0].count, 3);
  EXPECT_EQ(doc->work_buffer.count, 5);
  EXPECT_EQ(doc->active_layer, 2);
  // "選択" lists layer 4 first: layer 2 is item 1.
  EXPECT_EQ(fake.menu_mark({2, 0, 1}), MenuMark::Checked);
  // Item 3 is layer 0, which must lose its mark when the selection moves on.
  EXPECT_EQ(fake.menu_mark({2, 0, 3}), MenuMark::Plain);
}

TEST_F(DocumentTest, ASlotKeepsTheScreenPlaceAcrossLayers) {
  doc->work_buffer.records[0] = {1, 1, 2};
  doc->work_buffer.count = 1;
  doc->layer_offset[0] = {10, 5};
  // The slot takes the offset into its coordinates: (1, 2) moved by (10, 5) is stored as (11, 7),
  // which layer 1 with no offset then shows at the same place.
  save_slot(*doc, 0);
  select_layer(*doc, services, 1);
  load_slot(*doc, 0, 0);
  ASSERT_EQ(doc->work_buffer.count, 1);
  EXPECT_EQ(doc->work_buffer.records[0], (PointRecord{1, 11, 7}));
}

TEST_F(DocumentTest, LoadingASlotNearTheCapacityTakesWhatFits) {
  fill(doc->memory_slot[1], 20, 500);
  doc->work_buffer.count = kPointCapacity - 10;
  // Ten places are free for twenty points, so x 500 to 509 go in and the rest are dropped.
  load_slot(*doc, 1, kPointCapacity - 10);
  EXPECT_EQ(doc->work_buffer.count, kPointCapacity);
  EXPECT_EQ(doc->work_buffer.records[kPointCapacity - 1].x, 509);
}

TEST_F(DocumentTest, AnEmptyWorkBufferLeavesTheSlotsPicture) {
  fill(doc->work_buffer, 2, 30);
  save_slot(*doc, 3);
  doc->work_buffer.count = 0;
  // Saving with nothing in the work buffer must not wipe the slot, so the load below still finds x
  // 30 and 31.
  save_slot(*doc, 3);
  load_slot(*doc, 3, 0);
  EXPECT_EQ(doc->work_buffer.count, 2);
  EXPECT_EQ(doc->work_buffer.records[1].x, 31);
}

TEST_F(DocumentTest, AnEmptySlotLeavesTheWorkBuffer) {
  fill(doc->work_buffer, 2, 30);
  // Loading at index 0 would cut the work buffer to nothing if an empty slot were not ignored.
  load_slot(*doc, 2, 0);
  EXPECT_EQ(doc->work_buffer.count, 2);
}

TEST_F(DocumentTest, MergingConcatenatesVisibleLayersInLayerOrder) {
  fill(doc->layer_store[0], 3, 0);
  fill(doc->layer_store[1], 2, 50);
  fill(doc->layer_store[3], 6, 70);
  doc->layer_visible = {1, 0, 1, 0};
  doc->active_layer = 2;
  // The active layer's share comes from the work buffer, as store 2 was never filled: 3 points of
  // layer 0 plus these 4 make 7.
  fill(doc->work_buffer, 4, 20);
  doc->layer_offset[0] = {1, 0};
  merge_visible_layers(*doc, services);
  EXPECT_EQ(doc->layer_store[2].count, 7);
  EXPECT_EQ(doc->work_buffer.count, 7);
  EXPECT_EQ(doc->work_buffer.records[0].x, 1) << "layer 0 first, its offset baked";
  EXPECT_EQ(doc->work_buffer.records[3].x, 20);
  EXPECT_EQ(doc->layer_store[0].count, 0);
  EXPECT_EQ(doc->layer_store[1].count, 2);
  EXPECT_EQ(doc->layer_store[3].count, 6);
  // The offset is already in the merged points, so the emptied layer starts again from zero.
  EXPECT_EQ(doc->layer_offset[0], (Vec2{}));
  EXPECT_TRUE(shell.checkpoint_pending);
}

TEST_F(DocumentTest, MergingIntoAHiddenLayerWarnsAndChangesNothing) {
  fill(doc->layer_store[1], 3, 0);
  doc->layer_visible[0] = 0;
  fill(doc->work_buffer, 2, 9);
  merge_visible_layers(*doc, services);
  ASSERT_EQ(fake.message_boxes().size(), 1u);
  EXPECT_EQ(fake.message_boxes()[0].text, "結合先レイヤーがアクティブじゃないよ");
  EXPECT_EQ(fake.message_boxes()[0].caption, "注意");
  EXPECT_EQ(doc->layer_store[1].count, 3);
  EXPECT_EQ(doc->work_buffer.count, 2);
  EXPECT_TRUE(shell.checkpoint_pending) << "the checkpoint is still recorded";
}

// Layer 1 and the active layer 0 merged: a result of up to 10000 points is made, a larger one
// beeps and changes nothing.
TEST_F(DocumentTest, MergingMoreThanTheCapacityBeepsAndChangesNothing) {
  struct MergeCase {
    int other, active;
    bool merged;
  };
  // The sums are 10000, 10000, 10001 and 11000, so the limit applies to the total and not to
  // either layer alone.
  for (const MergeCase c : {MergeCase{5000, 5000, true}, MergeCase{5001, 4999, true},
                            MergeCase{5001, 5000, false}, MergeCase{6000, 5000, false}}) {
    shell.beep_sound.assign(64, std::byte{0});
    const std::size_t beeps = fake.sounds().size();
    // Refilling both lists undoes the previous case's merge.
    fill(doc->layer_store[1], c.other, 0);
    fill(doc->work_buffer, c.active, 0);
    merge_visible_layers(*doc, services);
    const int total = c.other + c.active;
    EXPECT_EQ(doc->layer_store[1].count, c.merged ? 0 : c.other) << total;
    EXPECT_EQ(doc->work_buffer.count, c.merged ? total : c.active) << total;
    // Sounds pile up over the cases, hence the difference: a merge that succeeds plays one, a
    // refused one plays a second.
    EXPECT_EQ(fake.sounds().size(), beeps + (c.merged ? 1u : 2u)) << total;
  }
}

TEST_F(DocumentTest, HideAllThenToggleShowsOnlyThatLayer) {
  hide_all_layers(*doc, services);
  toggle_layer(*doc, services, 2);
  EXPECT_EQ(doc->layer_visible, (std::array<std::uint8_t, 4>{0, 0, 1, 0}));
  for (int layer = 0; layer < 4; ++layer) {
    // The menu runs from the highest layer down, so layer 2 is item 3 - 2 = 1.
    EXPECT_EQ(fake.menu_mark({2, 1, 3 - layer}), layer == 2 ? MenuMark::Checked : MenuMark::Plain);
  }
}

TEST_F(DocumentTest, BakingTheMoveKeepsThePictureOnScreen) {
  fill(doc->work_buffer, 2, 10);
  doc->layer_offset[0] = {3, -4};
  bake_active_move(*doc, services);
  EXPECT_EQ(doc->work_buffer.records[0], (PointRecord{1, 13, -4}));
  EXPECT_EQ(doc->layer_offset[0], (Vec2{}));
}

TEST_F(DocumentTest, TotalsCountHiddenLayersAndBaselinesFollowEmptyLayers) {
  fill(doc->layer_store[0], 2, 0);
  fill(doc->layer_store[3], 5, 0);
  doc->layer_visible[3] = 0;
  // Read before the commit, while store 0 still has its 2 points; afterwards the total would be 5.
  EXPECT_EQ(total_points(*doc), 7);
  commit_and_refresh(*doc);  // the empty work buffer empties layer 0
  EXPECT_EQ(doc->baseline_store[0].count, 0);
  EXPECT_EQ(doc->baseline_store[3].count, 5);
}

TEST_F(DocumentTest, PasteAppendsAndAsksForACheckpoint) {
  fill(doc->work_buffer, 2, 10);
  copy_to_slot_zero(*doc, services);
  paste_slot_zero(*doc, services);
  EXPECT_EQ(doc->work_buffer.count, 4);
  // The copies follow the originals as x 10, 11, 10, 11.
  EXPECT_EQ(doc->work_buffer.records[3].x, 11);
  EXPECT_TRUE(shell.checkpoint_pending);
}

}  // namespace
}  // namespace sorami
