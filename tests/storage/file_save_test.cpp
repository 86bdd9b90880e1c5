// Saves through a temporary file: an old file survives every failure, missing folders are made,
// and what cannot be created is reported as such.
#include "storage/file_save.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/fake/fake_platform.h"
#include "storage_fixtures.h"

namespace sorami {
namespace {

struct FileSaveTest : ::testing::Test {
  TempFolder folder;
  FakePlatform fake;

  static FileWriter writing(std::string text) {
    return [text](std::ostream& out) { out << text; };
  }
};

TEST_F(FileSaveTest, ASaveReplacesTheFileAfterFlushingItsTemporaryThenTheFolder) {
  folder.write("drawing.srm", "old");
  std::string target_while_flushing;
  fake.on_flush([&](const std::filesystem::path& path) {
    if (path == temporary_path(folder / "drawing.srm")) {
      target_while_flushing = folder.read("drawing.srm");
    }
  });
  EXPECT_EQ(save_file(fake, folder / "drawing.srm", writing("new")), SaveResult::Saved);
  EXPECT_EQ(folder.read("drawing.srm"), "new");
  EXPECT_EQ(target_while_flushing, "old") << "the old file stays until the new one is on disk";
  EXPECT_EQ(fake.flushed_paths(), (std::vector<std::filesystem::path>{
                                      temporary_path(folder / "drawing.srm"), folder.path()}));
  EXPECT_FALSE(folder.exists("drawing.srm.tmp"));
}

TEST_F(FileSaveTest, AWriterThatFailsHalfWayLeavesTheOldFile) {
  folder.write("drawing.srm", "the old drawing");
  const FileWriter half_then_fail = [](std::ostream& out) {
    out << "the new dr";
    out.setstate(std::ios::badbit);  // the disk filled up
    out << "awing";
  };
  EXPECT_EQ(save_file(fake, folder / "drawing.srm", half_then_fail), SaveResult::NotWritten);
  EXPECT_EQ(folder.read("drawing.srm"), "the old drawing");
  EXPECT_FALSE(folder.exists("drawing.srm.tmp"));
}

TEST_F(FileSaveTest, ARefusedFlushLeavesTheOldFile) {
  folder.write("system.ini", "[menu]\r\nKESI=3\r\n");
  fake.queue_flush_answer(false);
  EXPECT_EQ(save_file(fake, folder / "system.ini", writing("[menu]\r\nKESI=0\r\n")),
            SaveResult::NotWritten);
  EXPECT_EQ(folder.read("system.ini"), "[menu]\r\nKESI=3\r\n");
  EXPECT_FALSE(folder.exists("system.ini.tmp"));
}

TEST_F(FileSaveTest, MissingFoldersAreCreatedForTheFile) {
  const auto target = folder / "a/b/c/drawing.srm";
  EXPECT_EQ(save_file(fake, target, writing("bytes")), SaveResult::Saved);
  EXPECT_EQ(folder.read("a/b/c/drawing.srm"), "bytes");
}

TEST_F(FileSaveTest, WhatCannotBeCreatedIsReportedAndNothingIsMade) {
  folder.write("plain_file", "x");
  std::filesystem::create_directory(folder / "a_folder.srm");
  for (const char* name : {"plain_file/sub/drawing.srm", "a_folder.srm"}) {
    EXPECT_EQ(save_file(fake, folder / name, writing("bytes")), SaveResult::NotCreated) << name;
  }
  EXPECT_EQ(folder.read("plain_file"), "x");
  EXPECT_TRUE(std::filesystem::is_empty(folder / "a_folder.srm"));
  EXPECT_FALSE(folder.exists("a_folder.srm.tmp"));
}

TEST_F(FileSaveTest, ALinkIsSavedThroughAndPermissionsCarryOver) {
  folder.write("real.ini", "old");
  namespace fs = std::filesystem;
  fs::permissions(folder / "real.ini",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(folder / "real.ini", folder / "link.ini");
  EXPECT_EQ(save_file(fake, folder / "link.ini", writing("new")), SaveResult::Saved);
  EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
  EXPECT_EQ(folder.read("real.ini"), "new");
  EXPECT_EQ(fs::status(folder / "real.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
}  // namespace sorami
