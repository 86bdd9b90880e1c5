// The layer and slot commands: their marks in the menu, their beeps, warnings and checkpoints.
#include "commands/layer_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "commands/slot_commands.h"
#include "services_fixture.h"

namespace sorami {
namespace {

// Each test puts points straight into the document, runs one or more commands, and reads back the
// layers, the fake's menu marks, boxes and sounds, or the shell's checkpoint flag. The work buffer
// holds the active layer's points and layer_store the committed ones, so a test fills the buffer
// for the active layer and the store for the others.
struct LayerCommandsTest : ::testing::Test, ServicesFixture {
  std::unique_ptr<Document> doc = std::make_unique<Document>();

  static void fill(PointList& list, int n, double x0) {
    for (int i = 0; i < n; ++i) list.records[i] = {1, x0 + i, 0};
    list.count = n;
  }
};

TEST_F(LayerCommandsTest, SelectingALayerCommitsTheOldAndMarksTheNew) {
  fill(doc->work_buffer, 3, 10);
  fill(doc->layer_store[2], 5, 100);
  select_layer_command(*doc, services, 2);
  EXPECT_EQ(doc->layer_store[0].count, 3);
  EXPECT_EQ(doc->work_buffer.count, 5);
  EXPECT_EQ(doc->active_layer, 2);
  // "選択" lists layer 4 first: layer 2 is item 1.
  EXPECT_EQ(fake.menu_mark({2, 0, 1}), MenuMark::Checked);
  // Item 3 is layer 0, the one just left. An item never marked reads Untouched, so Plain shows
  // that the command wrote this mark too.
  EXPECT_EQ(fake.menu_mark({2, 0, 3}), MenuMark::Plain);
}

TEST_F(LayerCommandsTest, MergingConcatenatesVisibleLayersInLayerOrder) {
  fill(doc->layer_store[0], 3, 0);
  fill(doc->layer_store[1], 2, 50);
  fill(doc->layer_store[3], 6, 70);
  // Layers 0 and 2 are visible, so 3 + 4 points merge into active layer 2, while hidden layers 1
  // and 3 must keep their 2 and 6.
  doc->layer_visible = {1, 0, 1, 0};
  doc->active_layer = 2;
  fill(doc->work_buffer, 4, 20);
  doc->layer_offset[0] = {1, 0};
  merge_visible_layers_command(*doc, services);
  EXPECT_EQ(doc->layer_store[2].count, 7);
  EXPECT_EQ(doc->work_buffer.count, 7);
  // Layer 0 starts at x 0 with an offset of 1, which gives 1. Its three records put the active
  // layer's first point, x 20, at index 3.
  EXPECT_EQ(doc->work_buffer.records[0].x, 1) << "layer 0 first, its offset baked";
  EXPECT_EQ(doc->work_buffer.records[3].x, 20);
  EXPECT_EQ(doc->layer_store[0].count, 0);
  EXPECT_EQ(doc->layer_store[1].count, 2);
  EXPECT_EQ(doc->layer_store[3].count, 6);
  EXPECT_EQ(doc->layer_offset[0], (Vec2{}));
  EXPECT_TRUE(shell.checkpoint_pending);
}

TEST_F(LayerCommandsTest, MergingIntoAHiddenLayerWarnsAndChangesNothing) {
  fill(doc->layer_store[1], 3, 0);
  doc->layer_visible[0] = 0;
  fill(doc->work_buffer, 2, 9);
  merge_visible_layers_command(*doc, services);
  ASSERT_EQ(fake.message_boxes().size(), 1u);
  EXPECT_EQ(fake.message_boxes()[0].text, "結合先レイヤーがアクティブじゃないよ");
  EXPECT_EQ(fake.message_boxes()[0].caption, "注意");
  EXPECT_EQ(doc->layer_store[1].count, 3);
  EXPECT_EQ(doc->work_buffer.count, 2);
  EXPECT_TRUE(shell.checkpoint_pending) << "the checkpoint is still recorded";
}

// Layer 1 and the active layer 0 merged: a result of up to 10000 points is made, a larger one
// beeps and changes nothing.
TEST_F(LayerCommandsTest, MergingMoreThanTheCapacityBeepsAndChangesNothing) {
  struct MergeCase {
    int other, active;
    bool merged;
  };
  for (const MergeCase c : {MergeCase{5000, 5000, true}, MergeCase{5001, 4999, true},
                            MergeCase{5001, 5000, false}, MergeCase{6000, 5000, false}}) {
    shell.beep_sound.assign(64, std::byte{0});
    const std::size_t beeps = fake.sounds().size();
    // A successful merge empties layer 1 and leaves the total in the work buffer, so both are
    // filled again for each case.
    fill(doc->layer_store[1], c.other, 0);
    fill(doc->work_buffer, c.active, 0);
    merge_visible_layers_command(*doc, services);
    const int total = c.other + c.active;
    EXPECT_EQ(doc->layer_store[1].count, c.merged ? 0 : c.other) << total;
    EXPECT_EQ(doc->work_buffer.count, c.merged ? total : c.active) << total;
    // The fake keeps its sounds across the cases, so the count is relative to the one before the
    // merge. A merge adds one sound, a refusal two.
    EXPECT_EQ(fake.sounds().size(), beeps + (c.merged ? 1u : 2u)) << total;
  }
}

TEST_F(LayerCommandsTest, HideAllThenToggleShowsOnlyThatLayer) {
  hide_all_layers_command(*doc, services);
  toggle_layer_command(*doc, services, 2);
  EXPECT_EQ(doc->layer_visible, (std::array<std::uint8_t, 4>{0, 0, 1, 0}));
  for (int layer = 0; layer < 4; ++layer) {
    EXPECT_EQ(fake.menu_mark({2, 1, 3 - layer}), layer == 2 ? MenuMark::Checked : MenuMark::Plain);
  }
}

TEST_F(LayerCommandsTest, PasteAppendsAndAsksForACheckpoint) {
  fill(doc->work_buffer, 2, 10);
  copy_to_slot_zero(*doc, services);
  paste_slot_zero(*doc, services);
  EXPECT_EQ(doc->work_buffer.count, 4);
  // The copied points have x 10 and 11, and the pasted pair takes indexes 2 and 3.
  EXPECT_EQ(doc->work_buffer.records[3].x, 11);
  EXPECT_TRUE(shell.checkpoint_pending);
}
}  // namespace
}  // namespace sorami
