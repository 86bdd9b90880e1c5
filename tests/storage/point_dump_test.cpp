// log.txt: one line per work-buffer point, LF only, written anew each time.
#include "storage/point_dump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <system_error>

#include "platform/fake/fake_platform.h"
#include "storage_fixtures.h"

namespace sorami {
namespace {

// Runs the point dump and the log append against a real temporary folder and a fake platform, then
// compares log.txt byte for byte. A test fills the work buffer's records and sets its count by
// hand, since the count alone decides how many lines come out. Failures surface as message boxes
// that the fake records, so a test of success also checks that none was shown.
struct PointDumpTest : ::testing::Test {
  TempFolder folder;
  FakePlatform fake;
  std::unique_ptr<PointList> work = std::make_unique<PointList>();
};

TEST_F(PointDumpTest, EachPointIsALineCutTowardZero) {
  work->records[0] = {1, 10.7, -3.2};
  work->records[1] = {0, 12.0, 5.0};
  work->records[2] = {200, 3e9, -3e9};  // a pen byte from a file; coordinates saturate
  work->records[3] = {1, 99, 99};       // beyond the count
  work->count = 3;
  dump_points(*work, fake, Language::Japanese, folder.path());
  // A line is the index, x,y, then the pen byte, which comes first in the record. The cut is not a
  // floor: -3.2 gives -3, where a floor would give -4.
  EXPECT_EQ(folder.read("log.txt"), "0 10,-3 1\n1 12,5 0\n2 2147483647,-2147483648 200\n");
  EXPECT_TRUE(fake.message_boxes().empty());
}

// The earlier dump must go even when there are no points to replace it.
TEST_F(PointDumpTest, AnEmptyWorkBufferLeavesAnEmptyFile) {
  folder.write("log.txt", "an earlier dump\n");
  dump_points(*work, fake, Language::Japanese, folder.path());
  EXPECT_TRUE(folder.exists("log.txt"));
  EXPECT_EQ(folder.read("log.txt"), "");
}

TEST_F(PointDumpTest, AFileThatCannotBeCreatedOrWrittenSaysDeathWithTheReason) {
  folder.write("not_a_folder", "x");
  folder.write("log.txt", "an earlier dump\n");
  work->count = 1;
  dump_points(*work, fake, Language::Japanese, folder / "not_a_folder");
  // Queued only now, so that the second dump meets the refusal; the first fails earlier, because
  // its folder is a regular file.
  fake.files().queue_flush_answer(false);  // the disk is full
  dump_points(*work, fake, Language::Japanese, folder.path());
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "death\n" + (folder / "not_a_folder/log.txt").string() + ": " +
                               std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_TRUE(boxes[1].text.starts_with("death\n" + (folder / "log.txt").string() + ": "));
  for (const auto& box : boxes) EXPECT_EQ(box.owner, MessageBoxOwner::None);
  EXPECT_EQ(folder.read("not_a_folder"), "x");
  // The refused flush costs the new dump, not the old one.
  EXPECT_EQ(folder.read("log.txt"), "an earlier dump\n");
}

// A replay's lines go after the last dump; a log grown past its bound starts afresh.
TEST_F(PointDumpTest, AReplaysLinesAreAppendedAfterTheDump) {
  work->records[0] = {1, 1, 2};
  work->count = 1;
  dump_points(*work, fake, Language::Japanese, folder.path());
  EXPECT_TRUE(append_to_log("a replay\n", fake, Language::Japanese, folder.path()));
  EXPECT_TRUE(append_to_log("another\n", fake, Language::Japanese, folder.path()));
  EXPECT_EQ(folder.read("log.txt"), "0 1,2 1\na replay\nanother\n");
  // One byte over the bound is enough to drop the whole old log, not just its oldest lines.
  folder.write("log.txt", std::string(kLogMaxBytes + 1, 'x'));
  EXPECT_TRUE(append_to_log("a replay\n", fake, Language::Japanese, folder.path()));
  EXPECT_EQ(folder.read("log.txt"), "a replay\n");
  EXPECT_TRUE(fake.message_boxes().empty());
}

}  // namespace
}  // namespace sorami
