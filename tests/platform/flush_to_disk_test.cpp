// Durable files: the posix flush of files and folders, and the fake's recorded answers.
#include "platform/posix/flush_to_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/fake/fake_files.h"

namespace sorami {
namespace {

// Checks how a flush reports its outcome, on real files and then through the fake. The posix flush
// accepts a file and a folder alike and answers false for a missing path. The fake takes its
// answers from a queue.
TEST(FlushToDisk, FlushesFilesAndFoldersAndRefusesWhatIsNotThere) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "flush_to_disk_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "drawing.srm", std::ios::binary) << "bytes";
  EXPECT_TRUE(posix::flush_to_disk(dir / "drawing.srm"));
  EXPECT_TRUE(posix::flush_to_disk(dir));
  EXPECT_FALSE(posix::flush_to_disk(dir / "missing.srm"));
}

TEST(FlushToDisk, TheFakeRecordsEachFlushAndAnswersFromItsQueue) {
  FakeFiles fake;
  int hooked = 0;
  fake.on_flush([&](const std::filesystem::path&) { ++hooked; });
  // One answer for two flushes: the first takes the false, the second finds the queue empty. The
  // failed flush is recorded and reaches the hook like the other.
  fake.queue_flush_answer(false);
  EXPECT_FALSE(fake.flush_to_disk("a.tmp"));
  EXPECT_TRUE(fake.flush_to_disk("b.tmp")) << "an empty queue answers true";
  EXPECT_EQ(fake.flushed_paths(), (std::vector<std::filesystem::path>{"a.tmp", "b.tmp"}));
  EXPECT_EQ(hooked, 2);
}

}  // namespace
}  // namespace sorami
