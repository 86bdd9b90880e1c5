// A drawing compared with what was loaded or saved, by the layers' prints.
#include "document/saved_drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sorami {
namespace {

// The tests compare layer_prints, which gives one value per layer, before and after an edit, a
// bake or a save. The fixture fills layers 0 and 2 and leaves the others without points, so a test
// can change one filled layer while the other stays as it was. The last test passes the prints to
// note_saved, which updates a SavedDrawing that is kept from one save to the next.
struct SavedDrawingTest : ::testing::Test {
  std::unique_ptr<Document> doc = std::make_unique<Document>();

  void SetUp() override {
    // Layer 0 is active, its points in the work buffer; layer 2 holds two of its own.
    doc->work_buffer.records[0] = {kPenDown, 10.5, 20.0};
    doc->work_buffer.records[1] = {kPenUp, 30.0, 40.0};
    doc->work_buffer.count = 2;
    doc->layer_store[2].records[0] = {kPenDown, 1.0, 2.0};
    doc->layer_store[2].records[1] = {kPenUp, 3.0, 4.0};
    doc->layer_store[2].count = 2;
  }
};

TEST_F(SavedDrawingTest, AnEmptyDrawingPrintsAsNeverSaved) {
  const auto empty = std::make_unique<Document>();
  EXPECT_EQ(layer_prints(*empty), LayerPrints{});
  // Zero stands for a layer never saved, so a layer with points has to print as something else.
  EXPECT_NE(layer_prints(*doc)[0], 0u);
}

// Each case: an edit, and whether a save would write something else after it.
struct EditCase {
  const char* what;
  std::function<void(Document&)> edit;
  bool changes;
};

TEST_F(SavedDrawingTest, AChangeIsWhatASaveWouldWriteDifferently) {
  const EditCase cases[] = {
      {"a point moved", [](Document& d) { d.work_buffer.records[1].x = 31; }, true},
      {"a pen lifted", [](Document& d) { d.work_buffer.records[0].pen = kPenUp; }, true},
      {"a point dropped", [](Document& d) { d.work_buffer.count = 1; }, true},
      {"points beyond the count", [](Document& d) { d.work_buffer.records[5].x = 9; }, false},
      {"another layer moved by a pixel", [](Document& d) { d.layer_offset[2].x = 1; }, true},
      {"a move by a fraction", [](Document& d) { d.layer_offset[0].x = 0.4; }, false},
      {"the active layer's store behind the work buffer",
       [](Document& d) { d.layer_store[0].records[0].x = 99; }, false},
      {"a hidden layer", [](Document& d) { d.layer_visible[2] = 0; }, false},
  };
  const LayerPrints before = layer_prints(*doc);
  for (const EditCase& c : cases) {
    // Each case edits its own copy, so no edit carries over into the next comparison with before.
    const auto edited = std::make_unique<Document>(*doc);
    c.edit(*edited);
    EXPECT_EQ(layer_prints(*edited) != before, c.changes) << c.what;
  }
}

TEST_F(SavedDrawingTest, ABakedMovePrintsAsTheMove) {
  // The move takes (1, 2) to (6, -1) and (3, 4) to (8, 1); the print must not depend on whether
  // the offset or the points hold it.
  doc->layer_offset[2] = {5, -3};
  const LayerPrints moved = layer_prints(*doc);
  bake_offset(*doc, 2);
  EXPECT_EQ(doc->layer_offset[2], (Vec2{0, 0}));
  EXPECT_EQ(layer_prints(*doc), moved);
}

TEST_F(SavedDrawingTest, ASingleLayerSaveLeavesTheOtherLayersChanged) {
  SavedDrawing saved;
  note_saved(saved, *doc, layer_prints(*doc), SavedLayers::Active);
  EXPECT_TRUE(saved.changed) << "layer 2 was never saved";
  EXPECT_EQ(saved.saved[2], 0u);
  note_saved(saved, *doc, layer_prints(*doc), SavedLayers::All);
  EXPECT_FALSE(saved.changed);
  doc->work_buffer.records[0].y = 21;
  // The full save above already noted layer 2, so saving just the edited active layer is enough to
  // clear the flag.
  note_saved(saved, *doc, layer_prints(*doc), SavedLayers::Active);
  EXPECT_FALSE(saved.changed);
}

}  // namespace
}  // namespace sorami
