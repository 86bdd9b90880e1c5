// The undo journal's step arithmetic: what a checkpoint records, what an undo restores, and
// the journal's two limits.
#include "history/undo_journal.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include <string>

#include "document/layers.h"

namespace sorami {
namespace {

struct UndoJournalTest : ::testing::Test {
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  std::unique_ptr<UndoJournal> journal = std::make_unique<UndoJournal>();
  int emptied = 0;   // checkpoints that emptied the journal first
  int refusals = 0;  // undos with nothing to undo

  UndoJournalTest() { commit_and_refresh(*doc); }

  // The end of a message whose handler changed the drawing.
  void end_changing_message() {
    commit_work_buffer(*doc, doc->active_layer);
    if (take_checkpoint(*doc, *journal)) ++emptied;
  }

  void undo() {
    if (!undo_step(*doc, *journal)) ++refusals;
  }

  // The work buffer holds n points, x running from x0; the last one is up.
  void draw(int n, double x0 = 0) {
    for (int i = 0; i < n; ++i) {
      doc->work_buffer.records[i] = {static_cast<std::uint8_t>(i + 1 < n), x0 + i, 7};
    }
    doc->work_buffer.count = n;
  }

  std::vector<PointRecord> layer(int l) const {
    const PointList& list = doc->layer_store[l];
    return {list.records.begin(), list.records.begin() + list.count};
  }

  // The change entries' indexes of layer l in step k.
  std::vector<int> changed_indexes(int k, int l) const {
    int a = journal->step_start[k];
    for (int i = 0; i < l; ++i) a += 1 + journal->store[a].number;
    std::vector<int> indexes;
    for (int i = 0; i < journal->store[a].number; ++i) {
      indexes.push_back(journal->store[a + 1 + i].number);
    }
    return indexes;
  }

  void expect_refusal(int expected) const { EXPECT_EQ(refusals, expected); }
};

TEST_F(UndoJournalTest, AStrokeOnAnEmptyCanvasAndItsUndo) {
  draw(5);
  end_changing_message();
  EXPECT_EQ(journal->depth, 1);
  EXPECT_EQ(journal->write_position, 9);
  EXPECT_EQ(doc->baseline_store[0].count, 5);
  EXPECT_EQ(undo_status_text(*journal, Language::Japanese).view(),
            "UNDOメモリ 9 / 192000 / 240000");
  EXPECT_EQ(undo_status_text(*journal, Language::English).view(),
            "Undo memory 9 / 192000 / 240000");

  undo();
  EXPECT_EQ(doc->layer_store[0].count, 0);
  EXPECT_EQ(doc->work_buffer.count, 0);
  EXPECT_EQ(journal->depth, 0);
  EXPECT_EQ(journal->write_position, 0);
  expect_refusal(0);

  undo();
  expect_refusal(1);
}

TEST_F(UndoJournalTest, AStepWithoutChangesIsFourHeaders) {
  draw(3);
  end_changing_message();
  doc->layer_offset[3] = {2.5, -1};
  end_changing_message();
  EXPECT_EQ(journal->depth, 2);
  EXPECT_EQ(journal->write_position, 7 + 4);
  const JournalEntry& header = journal->store[journal->step_start[1] + 3];
  EXPECT_EQ(header.number, 0);
  EXPECT_EQ(header.point, (PointRecord{0, 2.5, -1}));
}

TEST_F(UndoJournalTest, AShrunkLayerRecordsOnlyWhatLiesBehindItsNewEnd) {
  draw(10);
  end_changing_message();
  const std::vector<PointRecord> ten = layer(0);
  doc->work_buffer.count = 4;
  end_changing_message();
  // Index 4 is not recorded: the store still holds the old point 4 just past its new end.
  EXPECT_EQ(changed_indexes(1, 0), (std::vector{5, 6, 7, 8, 9}));
  undo();
  EXPECT_EQ(layer(0), ten);
  EXPECT_EQ(doc->work_buffer.count, 10);
}

TEST_F(UndoJournalTest, AZeroPointCutOffTheEndIsStillRestored) {
  // A pen-up point at (0, 0) is the zero point itself.
  doc->work_buffer.records[0] = {1, 10, 10};
  doc->work_buffer.records[1] = {1, 20, 20};
  doc->work_buffer.records[2] = {0, 0, 0};
  doc->work_buffer.records[3] = {1, 30, 30};
  doc->work_buffer.count = 4;
  end_changing_message();
  const std::vector<PointRecord> before = layer(0);
  // One message rewrites point 2, commits, then cuts the list to one point.
  doc->work_buffer.records[2] = {1, 40, 40};
  commit_work_buffer(*doc, 0);
  doc->work_buffer.count = 1;
  end_changing_message();
  EXPECT_EQ(changed_indexes(1, 0), (std::vector{2, 3}));
  undo();
  EXPECT_EQ(layer(0), before);
}

// After an undo the baseline's store still holds the undone stroke just past its count of 0:
// the same stroke drawn again differs from it only from index 1 on.
TEST_F(UndoJournalTest, TheIndexAtTheBaselinesCountComparesWhatItsStoreStillHolds) {
  draw(5);
  end_changing_message();
  undo();
  ASSERT_EQ(doc->layer_store[0].count, 0);
  draw(5);
  end_changing_message();
  EXPECT_EQ(changed_indexes(0, 0), (std::vector{1, 2, 3, 4}));
  undo();
  EXPECT_EQ(doc->layer_store[0].count, 0);
}

// Nineteen steps of a full layer each, then one step that ends exactly at the reset threshold
// or one entry beyond it.
TEST_F(UndoJournalTest, AStepEndingExactlyAtTheThresholdKeepsTheJournal) {
  struct ThresholdCase {
    int changes;  // in the last step
    bool emptied;
  };
  for (const ThresholdCase c : {ThresholdCase{1920, false}, ThresholdCase{1921, true}}) {
    journal->clear();
    const int beeps = emptied;
    for (int step = 1; step <= 19; ++step) {
      draw(kPointCapacity, step * 100000.0);
      end_changing_message();
    }
    ASSERT_EQ(journal->write_position, 19 * (4 + kPointCapacity));
    for (int i = 0; i < c.changes; ++i) doc->work_buffer.records[i].x += 0.5;
    end_changing_message();
    const int end = 19 * (4 + kPointCapacity) + 4 + c.changes;
    EXPECT_EQ(end, c.emptied ? kJournalResetThreshold + 1 : kJournalResetThreshold);
    EXPECT_EQ(emptied, beeps + (c.emptied ? 1 : 0)) << c.changes;
    EXPECT_EQ(journal->depth, c.emptied ? 1 : 20) << c.changes;
    EXPECT_EQ(journal->write_position, c.emptied ? 4 + c.changes : end) << c.changes;
  }
}

TEST_F(UndoJournalTest, EachLayerGetsItsOwnCountBack) {
  doc->layer_store[2] = {};
  draw(3);
  commit_work_buffer(*doc, 0);
  doc->layer_store[1].records[0] = {1, 1, 1};
  doc->layer_store[1].count = 1;
  doc->layer_store[2].records[0] = {1, 2, 2};
  doc->layer_store[2].records[1] = {0, 3, 3};
  doc->layer_store[2].count = 2;
  end_changing_message();
  doc->layer_store[2].count = 0;  // layer 2 cleared
  end_changing_message();
  doc->layer_store[1].records[1] = {0, 9, 9};  // layer 1 changed
  doc->layer_store[1].count = 2;
  end_changing_message();
  undo();
  EXPECT_EQ(doc->layer_store[1].count, 1);
  EXPECT_EQ(doc->layer_store[2].count, 0);
  EXPECT_EQ(doc->layer_store[0].count, 3);
  undo();
  EXPECT_EQ(layer(2), (std::vector<PointRecord>{{1, 2, 2}, {0, 3, 3}}));
}

TEST_F(UndoJournalTest, SixtyStepsLeaveFortyNineToUndo) {
  for (int step = 1; step <= 60; ++step) {
    draw(step);
    end_changing_message();
  }
  EXPECT_EQ(journal->depth, 49);
  EXPECT_EQ(journal->step_start[0], 0);
  EXPECT_EQ(journal->step_start[49], journal->write_position);
  for (int i = 0; i < 49; ++i) undo();
  expect_refusal(0);
  // The state after the 11th step.
  EXPECT_EQ(doc->layer_store[0].count, 11);
  EXPECT_EQ(doc->work_buffer.count, 11);
  EXPECT_EQ(doc->layer_store[0].records[9], (PointRecord{1, 9, 7}));
  EXPECT_EQ(doc->layer_store[0].records[10], (PointRecord{0, 10, 7}));
  undo();
  expect_refusal(1);
  EXPECT_EQ(doc->layer_store[0].count, 11);
}

TEST_F(UndoJournalTest, TheTwentiethFullLayerStepEmptiesTheJournalWithABeep) {
  for (int step = 1; step <= 19; ++step) {
    draw(kPointCapacity, step * 100000.0);
    end_changing_message();
  }
  EXPECT_EQ(journal->depth, 19);
  EXPECT_EQ(journal->write_position, 19 * (4 + kPointCapacity));
  EXPECT_EQ(emptied, 0);

  draw(kPointCapacity, 20 * 100000.0);
  end_changing_message();
  EXPECT_EQ(emptied, 1);
  EXPECT_EQ(journal->depth, 1);
  EXPECT_EQ(journal->write_position, 4 + kPointCapacity);
  EXPECT_EQ(undo_status_text(*journal, Language::Japanese).view(),
            "UNDOメモリ 10004 / 192000 / 240000");

  undo();
  EXPECT_EQ(doc->layer_store[0].count, kPointCapacity);
  EXPECT_EQ(doc->layer_store[0].records[0].x, 19 * 100000.0);
  EXPECT_EQ(doc->layer_store[0].records[kPointCapacity - 1].x, 19 * 100000.0 + kPointCapacity - 1);
  undo();
  expect_refusal(1);
}

TEST_F(UndoJournalTest, AMoveAloneIsRevertedByTheFollowingUndo) {
  draw(5);
  end_changing_message();
  doc->layer_offset[0] = {10, 5};
  end_changing_message();
  undo();
  // The header holds the offset after the move: nothing visible changes.
  EXPECT_EQ(doc->layer_offset[0], (Vec2{10, 5}));
  EXPECT_EQ(doc->layer_store[0].count, 5);
  undo();
  EXPECT_EQ(doc->layer_offset[0], (Vec2{0, 0}));
  EXPECT_EQ(doc->layer_store[0].count, 0);
}

// A folded offset belongs to its own step only: the step after it must not move the layer
// back when undone.
TEST_F(UndoJournalTest, AFoldedMoveStaysFoldedWhenALaterStepIsUndone) {
  draw(5);
  doc->layer_offset[0] = {10, 5};
  end_changing_message();
  bake_active_move(*doc);
  end_changing_message();
  doc->work_buffer.records[2].y = 40;
  end_changing_message();
  undo();
  EXPECT_EQ(doc->layer_offset[0], (Vec2{0, 0}));
  EXPECT_EQ(doc->layer_store[0].records[2], (PointRecord{1, 12, 12}));
  undo();
  EXPECT_EQ(doc->layer_offset[0], (Vec2{10, 5}));
  EXPECT_EQ(doc->layer_store[0].records[2], (PointRecord{1, 2, 7}));
}

TEST_F(UndoJournalTest, TheRefusalKeepsTheDrawingAndItsBaselines) {
  // A loaded drawing: layers and baselines agree, the journal is empty.
  draw(6);
  doc->layer_store[3].records[0] = {1, 3, 3};
  doc->layer_store[3].count = 1;
  doc->layer_offset[3] = {4, 4};
  commit_and_refresh(*doc);
  undo();
  expect_refusal(1);
  EXPECT_EQ(doc->layer_store[0].count, 6);
  EXPECT_EQ(doc->layer_store[3].count, 1);
  EXPECT_EQ(doc->layer_offset[3], (Vec2{4, 4}));
  // The next step's undo reverts only that step.
  draw(8);
  end_changing_message();
  undo();
  EXPECT_EQ(doc->layer_store[0].count, 6);
  EXPECT_EQ(doc->layer_store[3].count, 1);
}

TEST_F(UndoJournalTest, ClearingForgetsEveryStep) {
  draw(5);
  end_changing_message();
  journal->clear();
  undo();
  expect_refusal(1);
  EXPECT_EQ(doc->layer_store[0].count, 5);
}

}  // namespace
}  // namespace sorami
