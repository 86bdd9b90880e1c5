// The save, load and append-load commands: the dialog they show, the format the name picks,
// their messages, and the steps that close them.
#include "commands/file_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <system_error>

#include "services_fixture.h"
#include "storage/drawing_files.h"
#include "storage_fixtures.h"

namespace sorami {
namespace {

// Gives every test its own document, draw-out state and journal, tied by reference into one
// FileCommands, so each check reads the very objects the commands changed. The folder is a
// temporary one, which lets some tests expect it to be empty afterwards. No answer needs to be
// queued for a dialog: without one the fake dialog counts as cancelled.
struct DrawingCommandsTest : ::testing::Test, ServicesFixture {
  TempFolder folder;
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  std::unique_ptr<DrawOutState> draw_out = std::make_unique<DrawOutState>();
  std::unique_ptr<UndoJournal> journal = std::make_unique<UndoJournal>();
  FileDialogRecord dialog;
  SavedDrawing saved;
  FileCommands files{services, *doc, *draw_out, *journal, dialog, saved};

  // The journal and the resume position start at values other than zero, because a reset to zero
  // could not be told from an untouched field otherwise. Tests that check for a reset or for its
  // absence depend on these numbers.
  void SetUp() override {
    load_test_beep();
    journal->write_position = 120;
    journal->depth = 3;
    draw_out->resume_layer = 2;
    draw_out->resume_index = 58;
  }
  std::string path(std::string_view name) const { return (folder / name).string(); }
  // Compares with the numbers SetUp stored, so it holds only while nothing has recorded into the
  // journal or emptied it.
  bool journal_kept() const { return journal->write_position == 120 && journal->depth == 3; }
  // What a load or an append leaves behind however it ended: cancelled, refused, failed or done.
  // The repaint count is a lower bound because several commands may have run before the check.
  void expect_closing_steps() const {
    EXPECT_EQ(draw_out->resume_layer, 0);
    EXPECT_EQ(draw_out->resume_index, 0);
    EXPECT_TRUE(doc->origin_placed);
    EXPECT_GE(fake.repaint_requests(), 1);
    EXPECT_FALSE(shell.ui_busy);
  }
  // Overwrites from the front and sets the count to the number of points given. Records past the
  // new count keep their old contents, and the capacity is not checked, so this is for short lists
  // only.
  void put(PointList& list, std::initializer_list<PointRecord> points) {
    list.count = 0;
    for (const PointRecord& p : points) list.records[list.count++] = p;
  }
};

TEST_F(DrawingCommandsTest, EveryDialogShowsTheSharedRecordWithTheNameChosenLast) {
  // No such file exists in the folder. The load cannot succeed, yet the chosen name must still
  // reach the shared record and appear in the next two dialogs.
  fake.queue_open_file_answer(path("first.srm"));
  load_drawing(files);
  fake.queue_open_file_answer(std::nullopt);
  append_drawing(files);
  save_drawing(files);
  const auto dialogs = fake.file_dialogs();
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(dialogs[0].initial_name, "");
  for (const auto& shown : dialogs) {
    EXPECT_EQ(shown.title, "とっととファイルを選べ。");
    EXPECT_EQ(shown.default_extension, "srm");
    EXPECT_EQ(shown.filters,
              (std::vector<RecordedFileFilter>{{"Soramiファイル(*.SRM)", "*.srm"},
                                               {"シングルレイヤファイル(*.DAT)", "*.dat"},
                                               {"ぜんぶ(*.*)", "*.*"}}));
  }
  EXPECT_EQ(dialogs[1].initial_name, path("first.srm"));
  EXPECT_EQ(dialogs[2].initial_name, path("first.srm")) << "a cancel keeps the name";
  EXPECT_EQ(dialogs[2].kind, RecordedFileDialog::Kind::Save);
}

TEST_F(DrawingCommandsTest, TheMonitorSeesTheCommandsBusyWhileTheirDialogsAreOpen) {
  std::vector<bool> busy;
  // The callback runs while a dialog is open, which is the only moment the busy flag can be seen
  // set. One entry per command is expected, and the flag must be down again after the last.
  fake.on_modal([&] { busy.push_back(shell.ui_busy); });
  save_drawing(files);
  load_drawing(files);
  append_drawing(files);
  EXPECT_EQ(busy, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(shell.ui_busy);
}

TEST_F(DrawingCommandsTest, ACancelledSaveBeepsAndACancelledLoadOnlyCloses) {
  save_drawing(files);
  EXPECT_EQ(beeps(), 1);
  // Must be checked before the load below, since a cancelled load already puts the resume position
  // back to zero.
  EXPECT_EQ(draw_out->resume_index, 58) << "a save does not touch the resume position";
  load_drawing(files);
  append_drawing(files);
  // Still the one beep of the save: neither the cancelled load nor the cancelled append adds
  // another.
  EXPECT_EQ(beeps(), 1);
  expect_closing_steps();
  EXPECT_TRUE(journal_kept());
}

TEST_F(DrawingCommandsTest, ASingleLayerSaveFoldsTheActiveOffsetIntoTheFileOnly) {
  // Fractions show how coordinates become integers: 12.9 + 10 = 22.9 is written as 22 (hex 16),
  // and -0.5 + 0 as 0, so the cut goes toward zero; rounding down would give -1. The second point
  // becomes 30 (hex 1e) and 5.
  put(doc->work_buffer, {{1, 12.9, -0.5}, {0, 20, 5}});
  doc->layer_offset[0] = {10, 0};
  // An offset on a layer that is not active. It must not show up in a single-layer file, and it
  // must survive the save.
  doc->layer_offset[1] = {7, 7};
  doc->origin_marker = {300, 200};
  fake.queue_save_file_answer(path("one.dat"));
  save_drawing(files);
  // Three 32-bit little-endian numbers come first: the origin marker's x (300) and y (200), then
  // the point count. Each point follows as pen, x and y, 12 bytes in all.
  EXPECT_EQ(folder.read("one.dat"), hex("2c 01 00 00  c8 00 00 00  02 00 00 00"
                                        "01 00 00 00  16 00 00 00  00 00 00 00"
                                        "00 00 00 00  1e 00 00 00  05 00 00 00"));
  EXPECT_EQ(doc->layer_offset[0], (Vec2{10, 0})) << "the drawing keeps its offset";
  EXPECT_EQ(doc->work_buffer.records[0].x, 12.9);
  EXPECT_EQ(doc->layer_offset[1], (Vec2{7, 7}));
  EXPECT_TRUE(fake.message_boxes().empty());
}

TEST_F(DrawingCommandsTest, AFourLayerSaveFoldsEveryOffsetInAndWritesTheCommittedLayers) {
  doc->active_layer = 1;
  put(doc->work_buffer, {{1, 1, 1}});  // not yet committed
  put(doc->layer_store[3], {{0, 5, 5}});
  doc->layer_offset[3] = {-5, 2};
  doc->layer_offset[1] = {1, 0};
  fake.queue_save_file_answer(path("all.srm"));
  save_drawing(files);
  // After the leading 4, each layer gives its point count and then its points. Layers 0 and 2 are
  // just a zero count. Layer 1 holds (1, 1) plus (1, 0) = (2, 1), which came from the work buffer,
  // so the save has to commit that buffer before it writes. Layer 3 holds (5, 5) plus (-5, 2) =
  // (0, 7).
  EXPECT_EQ(folder.read("all.srm"), hex("04 00 00 00  00 00 00 00"
                                        "01 00 00 00  01 00 00 00  02 00 00 00  01 00 00 00"
                                        "00 00 00 00"
                                        "01 00 00 00  00 00 00 00  00 00 00 00  07 00 00 00"));
  EXPECT_EQ(doc->layer_offset[3], (Vec2{-5, 2})) << "the drawing keeps its offsets";
  EXPECT_EQ(doc->layer_offset[1], (Vec2{1, 0}));
  EXPECT_EQ(doc->layer_store[3].records[0].x, 5);
  EXPECT_EQ(doc->work_buffer.records[0].x, 1);
}

// A slot load or a picture replaces the active layer only: changes elsewhere are not lost by
// it, so they are not asked about.
TEST_F(DrawingCommandsTest, ReplacingTheActiveLayerAsksOnlyAboutItsOwnChanges) {
  put(doc->work_buffer, {{1, 1, 1}});
  commit_work_buffer(*doc, 0);
  // Takes the prints after the commit, so the active layer starts out as saved and the point put
  // into layer 2 next is the only difference.
  saved.saved = layer_prints(*doc);
  put(doc->layer_store[2], {{1, 5, 5}});
  EXPECT_EQ(ask_before_replacing(files, Replaced::ActiveLayer), Unsaved::NoneLost);
  EXPECT_TRUE(fake.message_boxes().empty());

  // Changes the work buffer without committing it. The question must come up all the same, so
  // comparing the stored layers as they stand would not be enough.
  doc->work_buffer.records[0].x = 9;
  fake.queue_message_box_answer(MessageBoxAnswer::Cancel);
  EXPECT_EQ(ask_before_replacing(files, Replaced::ActiveLayer), Unsaved::Kept);
  EXPECT_EQ(fake.message_boxes().size(), 1u);
}

TEST_F(DrawingCommandsTest, ExtensionsMatchInAnyCaseAndANameWithoutOneTakesTheFilters) {
  put(doc->work_buffer, {{1, 1, 1}});
  // The filter index follows the dialog's list: 0 is .srm, 1 is .dat, 2 is all files. An extension
  // in the name wins over the filter, as in capital.DAT with filter 0. The filter decides only
  // when the name has none, and all files then means .srm. Sizes tell the formats apart: 12 + 12 =
  // 24 bytes against 4 + 4 * 4 + 12 = 32.
  const struct {
    const char* chosen;
    int filter;
    const char* written;
    std::size_t bytes;  // 24 for one point in a .dat, 32 for a .srm
  } cases[] = {
      {"capital.DAT", 0, "capital.DAT", 24},
      {"mixed.Srm", 1, "mixed.Srm", 32},
      {"single", 1, "single.dat", 24},
      {"four", 0, "four.srm", 32},
      {"any", 2, "any.srm", 32},
      {"dot.d/name", 1, "dot.d/name.dat", 24},
      {".hidden", 1, ".hidden.dat", 24},  // a leading dot starts no extension
  };
  // The folder has a dot in its own name, to show that the extension is looked for in the last
  // path component alone.
  std::filesystem::create_directory(folder / "dot.d");
  for (const auto& c : cases) {
    fake.queue_save_file_answer(path(c.chosen), c.filter);
    save_drawing(files);
    EXPECT_EQ(folder.read(c.written).size(), c.bytes) << c.chosen;
    EXPECT_EQ(dialog.file_name, path(c.written)) << "the name remembered is the one written";
  }
  EXPECT_TRUE(fake.message_boxes().empty());
  EXPECT_EQ(beeps(), 0);
}

TEST_F(DrawingCommandsTest, AnotherExtensionIsRefusedWithAMessage) {
  put(doc->work_buffer, {{1, 1, 1}});
  fake.queue_save_file_answer(path("notes.txt"), 2);
  save_drawing(files);
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "srmファイルとdatファイル以外には保存できません。");
  EXPECT_EQ(boxes[0].caption, "注意");
  EXPECT_EQ(beeps(), 1u);
  // The refusal comes before anything is created, so not even an empty or temporary file may
  // remain.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  EXPECT_FALSE(shell.ui_busy);
}

TEST_F(DrawingCommandsTest, NothingToSaveIsSaidForBothFormats) {
  for (const char* name : {"empty.srm", "empty.dat"}) {
    fake.queue_save_file_answer(path(name));
    save_drawing(files);
  }
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.text, "データが無いよ");
    EXPECT_EQ(box.caption, "警告");
    EXPECT_EQ(box.owner, MessageBoxOwner::None);
    EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  EXPECT_FALSE(shell.ui_busy);

  // Another layer's points are enough for a single-layer save of an empty active layer.
  put(doc->layer_store[2], {{1, 1, 1}});
  // The emptiness check looks at all layers, but the file takes the active one. The result is the
  // 12-byte header alone, with a zero origin and a zero count.
  fake.queue_save_file_answer(path("empty.dat"));
  save_drawing(files);
  EXPECT_EQ(folder.read("empty.dat"), hex("00 00 00 00  00 00 00 00  00 00 00 00"));
}

TEST_F(DrawingCommandsTest, ASaveCreatesTheMissingFolders) {
  put(doc->work_buffer, {{1, 1, 1}});
  fake.queue_save_file_answer(path("a/b/c/deep.srm"));
  save_drawing(files);
  EXPECT_TRUE(folder.exists("a/b/c/deep.srm"));
  EXPECT_TRUE(fake.message_boxes().empty());
}

TEST_F(DrawingCommandsTest, AFileThatCannotBeWrittenSaysDeathAndTheDrawingStays) {
  put(doc->work_buffer, {{1, 1, 1}});
  doc->layer_offset[0] = {4, 4};
  folder.write("old.srm", "old drawing");
  // An ordinary file where the save needs a folder, so creating the path fails with
  // not_a_directory.
  folder.write("plain_file", "x");
  fake.queue_save_file_answer(path("plain_file/x.srm"));  // cannot be created
  save_drawing(files);
  fake.files().queue_flush_answer(false);  // cannot be written
  fake.queue_save_file_answer(path("old.srm"));
  save_drawing(files);
  const std::error_code busy = std::make_error_code(std::errc::device_or_resource_busy);
  fake.files().queue_replace_failure(busy);  // cannot be renamed into place
  fake.queue_save_file_answer(path("old.srm"));
  save_drawing(files);
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].text, "death\n" + path("old.srm") + ": " + busy.message());
  EXPECT_EQ(boxes[0].text, "death\n" + path("plain_file/x.srm") + ": " +
                               std::make_error_code(std::errc::not_a_directory).message());
  // Only the start is compared here: the test chooses that the flush fails, not which error text
  // goes with it.
  EXPECT_TRUE(boxes[1].text.starts_with("death\n" + path("old.srm") + ": "));
  for (const auto& box : boxes) {
    EXPECT_EQ(box.caption, "") << "the platform's own caption";
    EXPECT_EQ(box.owner, MessageBoxOwner::None);
  }
  // The old contents survive both the failed flush and the failed replace, which requires the new
  // data to be written elsewhere and put in place only once it is complete.
  EXPECT_EQ(folder.read("old.srm"), "old drawing");
  EXPECT_EQ(doc->layer_offset[0], (Vec2{4, 4}));
  EXPECT_EQ(doc->work_buffer.records[0].x, 1);
}

TEST_F(DrawingCommandsTest, LoadingADrawingFileReplacesTheLayersAndEmptiesTheJournal) {
  // These two points are there to be lost: layer 0 is active, and the save commits the empty work
  // buffer over them. That is why layer 0 comes back with no points after the load.
  put(doc->layer_store[0], {{1, 1, 1}, {0, 2, 2}});
  put(doc->layer_store[1], {{1, 30, 40}});
  fake.queue_save_file_answer(path("d.srm"));
  save_drawing(files);  // layer 0 comes from the (empty) work buffer
  EXPECT_EQ(saved.name, path("d.srm"));
  put(doc->work_buffer, {{1, 9, 9}});
  doc->origin_marker = {1, 2};
  doc->layer_visible = {1, 0, 1, 1};
  // The point drawn since the save is asked about, and let go.
  fake.queue_message_box_answer(MessageBoxAnswer::Discard);
  fake.queue_open_file_answer(path("d.srm"));
  load_drawing(files);
  ASSERT_EQ(fake.message_boxes().size(), 1u);
  EXPECT_EQ(fake.message_boxes()[0].text, "「d.srm」への変更を保存しますか？");
  EXPECT_EQ(fake.message_boxes()[0].buttons, MessageBoxButtons::SaveDiscardCancel);
  EXPECT_EQ(layer_prints(*doc), saved.saved) << "as loaded";
  EXPECT_EQ(doc->layer_store[0].count, 0);
  ASSERT_EQ(doc->layer_store[1].count, 1);
  EXPECT_EQ(doc->layer_store[1].records[0], (PointRecord{1, 30, 40}));
  EXPECT_EQ(doc->work_buffer.count, 0);
  // The marker was set to (1, 2) before the load. A .srm file carries no origin, so loading one
  // places the marker at (58, 58) instead of keeping the old one.
  EXPECT_EQ(doc->origin_marker, (Vec2{58, 58}));
  EXPECT_EQ(doc->layer_visible, (std::array<std::uint8_t, kLayerCount>{1, 0, 1, 1}));
  EXPECT_FALSE(journal_kept());
  expect_closing_steps();
}

TEST_F(DrawingCommandsTest, ASingleLayerFileSetsTheOriginOnLoadAndOnAppend) {
  folder.write("p.dat", hex("2c 01 00 00  c8 00 00 00  01 00 00 00"
                            "01 00 00 00  0a 00 00 00  0b 00 00 00"));
  put(doc->work_buffer, {{1, 1, 1}});
  fake.queue_open_file_answer(path("p.dat"));
  append_drawing(files);
  EXPECT_EQ(doc->origin_marker, (Vec2{300, 200}));
  EXPECT_EQ(doc->work_buffer.count, 2);
  // The appended point is in the stored layer as well as in the work buffer, so the append ends
  // with a commit.
  EXPECT_EQ(doc->layer_store[0].count, 2);
  // Cleared so that the load has to set the marker itself; otherwise the value left by the append
  // would satisfy the check.
  doc->origin_marker = {};
  fake.queue_message_box_answer(MessageBoxAnswer::Discard);  // the appended points
  fake.queue_open_file_answer(path("p.dat"));
  load_drawing(files);
  EXPECT_EQ(doc->origin_marker, (Vec2{300, 200}));
  ASSERT_EQ(doc->work_buffer.count, 1);
  EXPECT_EQ(doc->work_buffer.records[0], (PointRecord{1, 10, 11}));
  EXPECT_FALSE(journal_kept());
  expect_closing_steps();
}

TEST_F(DrawingCommandsTest, AppendingAnythingButADatFileIsRefusedWithAMessage) {
  folder.write("d.srm", hex("04 00 00 00"));
  // The first file exists and the second does not, yet both get a message and a beep: the
  // extension alone decides.
  for (const char* name : {"d.srm", "p.txt"}) {
    fake.queue_open_file_answer(path(name));
    append_drawing(files);
  }
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "datファイル以外の追加読み込みはできません。");
  EXPECT_EQ(boxes[0].caption, "注意");
  EXPECT_EQ(boxes[0].owner, MessageBoxOwner::None);
  EXPECT_EQ(beeps(), 2);
  EXPECT_TRUE(journal_kept());
  expect_closing_steps();
}

TEST_F(DrawingCommandsTest, WhatCannotBeOpenedLeavesTheDocumentAndTheHistory) {
  put(doc->layer_store[0], {{1, 1, 1}});
  std::filesystem::create_directory(folder / "folder.srm");
  for (const char* name : {"missing.srm", "missing.dat", "folder.srm", "other.txt"}) {
    fake.queue_open_file_answer(path(name));
    load_drawing(files);
  }
  // The work buffer is empty, so a commit on the way would have wiped this point. A load that
  // fails must leave the stored layers alone too.
  EXPECT_EQ(doc->layer_store[0].count, 1);
  EXPECT_EQ(doc->origin_marker, (Vec2{}));
  EXPECT_TRUE(journal_kept());
  EXPECT_TRUE(fake.message_boxes().empty());
  expect_closing_steps();
}

}  // namespace
}  // namespace sorami
