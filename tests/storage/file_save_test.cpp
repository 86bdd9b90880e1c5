// Saves through a temporary file: an old file survives every failure, missing folders are made,
// what cannot be created is reported as such, and nothing but a regular file is ever written.
#include "storage/file_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>

#include "platform/fake/fake_files.h"
#include "storage_fixtures.h"

namespace sorami {
namespace {

namespace fs = std::filesystem;

struct FileSaveTest : ::testing::Test {
  TempFolder folder;
  FakeFiles fake;

  static FileWriter writing(std::string text) {
    return [text](std::ostream& out) { out << text; };
  }
  // The folder's names, sorted: no temporary file may be left behind.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(FileSaveTest, ASaveReplacesTheFileAfterFlushingItsTemporaryThenTheFolder) {
  folder.write("drawing.srm", "old");
  std::string target_while_flushing;
  fs::path temporary;
  fake.on_flush([&](const fs::path& path) {
    if (path.parent_path() == folder.path() && path != folder / "drawing.srm") {
      temporary = path;
      target_while_flushing = folder.read("drawing.srm");
    }
  });
  EXPECT_TRUE(save_file(fake, folder / "drawing.srm", writing("new")).saved());
  EXPECT_EQ(folder.read("drawing.srm"), "new");
  EXPECT_EQ(target_while_flushing, "old") << "the old file stays until the new one is on disk";
  EXPECT_TRUE(temporary.filename().string().starts_with("drawing.srm.tmp"));
  EXPECT_EQ(fake.flushed_paths(), (std::vector<fs::path>{temporary, folder.path()}));
  EXPECT_EQ(names(), std::vector<std::string>{"drawing.srm"});
}

TEST_F(FileSaveTest, EveryFailureLeavesTheOldFileAndNoTemporaryFile) {
  const FileWriter half_then_fail = [](std::ostream& out) {
    out << "the new dr";
    out.setstate(std::ios::badbit);  // the writer gave up
    out << "awing";
  };
  const std::error_code no_space = std::make_error_code(std::errc::no_space_on_device);
  const std::error_code busy = std::make_error_code(std::errc::device_or_resource_busy);
  const struct {
    const char* what;
    std::function<void()> arrange;
    FileWriter write;
    SaveResult result;
    std::string reason;
  } cases[] = {
      {"a writer that fails half-way", [] {}, half_then_fail, SaveResult::NotWritten,
       std::make_error_code(std::errc::io_error).message()},
      {"a refused flush", [&] { fake.queue_flush_answer(false); }, writing("new"),
       SaveResult::NotWritten, std::make_error_code(std::errc::io_error).message()},
      {"a failed rename", [&] { fake.queue_replace_failure(busy); }, writing("new"),
       SaveResult::NotWritten, busy.message()},
      {"no room for the temporary file", [&] { fake.queue_create_failure(no_space); },
       writing("new"), SaveResult::NotCreated, no_space.message()},
  };
  for (const auto& c : cases) {
    folder.write("drawing.srm", "the old drawing");
    c.arrange();
    const SaveOutcome outcome = save_file(fake, folder / "drawing.srm", c.write);
    EXPECT_EQ(outcome.result, c.result) << c.what;
    EXPECT_EQ(outcome.reason, c.reason) << c.what;
    EXPECT_EQ(folder.read("drawing.srm"), "the old drawing") << c.what;
    EXPECT_EQ(names(), std::vector<std::string>{"drawing.srm"}) << c.what;
  }
}

TEST_F(FileSaveTest, MissingFoldersAreCreatedForTheFile) {
  const auto target = folder / "a/b/c/drawing.srm";
  EXPECT_TRUE(save_file(fake, target, writing("bytes")).saved());
  EXPECT_EQ(folder.read("a/b/c/drawing.srm"), "bytes");
}

TEST_F(FileSaveTest, AFailedSaveLeavesNoFolderItMadeAndSaysTheRealReason) {
  fs::create_directories(folder / "kept");
  const auto target = folder / "kept/a/b/drawing.srm";
  // Missing at first and after "a" is made; refused once "a/b" is there too.
  fake.queue_create_failure(std::make_error_code(std::errc::no_such_file_or_directory));
  fake.queue_create_failure(std::make_error_code(std::errc::no_such_file_or_directory));
  fake.queue_create_failure(std::make_error_code(std::errc::permission_denied));
  const SaveOutcome outcome = save_file(fake, target, writing("bytes"));
  EXPECT_EQ(outcome.result, SaveResult::NotCreated);
  EXPECT_EQ(outcome.reason, std::make_error_code(std::errc::permission_denied).message());
  EXPECT_TRUE(fs::is_directory(folder / "kept"));
  EXPECT_FALSE(fs::exists(folder / "kept/a"));
}

// An existing target is written only when it is a regular file once links are followed; the
// check comes before anything is opened, so a pipe never blocks the save.
TEST_F(FileSaveTest, OnlyARegularFileIsEverReplaced) {
  folder.write("real.ini", "old");
  fs::permissions(folder / "real.ini",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(::mkfifo((folder / "pipe.ini").c_str(), 0600), 0);
  // A link to a folder of the test's own, not to a device: a save that wrongly followed it
  // would replace the device for the whole system when run as root (and one to the pipe
  // would wait forever for a reader).
  fs::create_directory(folder / "folder.ini");
  fs::create_symlink(folder / "folder.ini", folder / "linked_folder.ini");
  fs::create_symlink(folder / "nowhere.ini", folder / "dangling.ini");
  fs::create_symlink(folder / "real.ini", folder / "link.ini");
  folder.write("plain_file", "x");
  folder.write("locked.ini", "locked");
  fs::permissions(folder / "locked.ini", fs::perms::owner_read);
  // A user the system lets write anything (root) cannot see the read-only case.
  const bool locked_is_writable = std::ofstream(folder / "locked.ini", std::ios::app).is_open();

  const std::string not_a_file(kNotAFileReason.japanese());
  const struct {
    const char* name;
    SaveResult result;
    std::string reason;
  } cases[] = {
      {"pipe.ini", SaveResult::NotCreated, not_a_file},
      {"linked_folder.ini", SaveResult::NotCreated, not_a_file},
      {"dangling.ini", SaveResult::NotCreated, std::string(kBrokenLinkReason.japanese())},
      {"folder.ini", SaveResult::NotCreated, not_a_file},
      {"plain_file/sub/drawing.srm", SaveResult::NotCreated,
       std::make_error_code(std::errc::not_a_directory).message()},
      {"locked.ini", SaveResult::NotCreated,
       std::make_error_code(std::errc::permission_denied).message()},
      {"link.ini", SaveResult::Saved, ""},
  };
  for (const auto& c : cases) {
    if (c.name == std::string_view("locked.ini") && locked_is_writable) continue;
    const SaveOutcome outcome = save_file(fake, folder / c.name, writing("new"));
    EXPECT_EQ(outcome.result, c.result) << c.name;
    EXPECT_EQ(outcome.reason, c.reason) << c.name;
  }
  EXPECT_TRUE(fs::is_fifo(folder / "pipe.ini"));
  EXPECT_TRUE(fs::is_symlink(folder / "linked_folder.ini"));
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.ini"));
  EXPECT_FALSE(fs::exists(folder / "nowhere.ini"));
  EXPECT_TRUE(fs::is_empty(folder / "folder.ini"));
  EXPECT_EQ(folder.read("plain_file"), "x");
  EXPECT_EQ(folder.read("locked.ini"), "locked");
  // The link keeps leading to its file, which holds the new bytes with its old permissions.
  EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
  EXPECT_EQ(folder.read("real.ini"), "new");
  EXPECT_EQ(fs::status(folder / "real.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"dangling.ini", "folder.ini", "link.ini", "linked_folder.ini",
                                      "locked.ini", "pipe.ini", "plain_file", "real.ini"}));
}

// The temporary file never takes a name that exists: a link planted under the old fixed name
// leads nowhere the save writes, and a file of that name is not destroyed.
TEST_F(FileSaveTest, TheTemporaryFileNeverUsesANameThatExists) {
  folder.write("victim", "precious");
  folder.write("other.ini.tmp", "someone's file");
  fs::create_symlink(folder / "victim", folder / "drawing.srm.tmp");
  EXPECT_TRUE(save_file(fake, folder / "drawing.srm", writing("new")).saved());
  EXPECT_TRUE(save_file(fake, folder / "other.ini", writing("new")).saved());
  EXPECT_EQ(folder.read("victim"), "precious");
  EXPECT_EQ(folder.read("other.ini.tmp"), "someone's file");
  EXPECT_EQ(folder.read("drawing.srm"), "new");
  EXPECT_EQ(names(), (std::vector<std::string>{"drawing.srm", "drawing.srm.tmp", "other.ini",
                                               "other.ini.tmp", "victim"}));
}

// The system's words stay as given; the files' own reasons are said in the window's language.
TEST_F(FileSaveTest, TheFailureMessageNamesTheFileAndTheReason) {
  const struct {
    std::string reason;
    Language language;
    std::string shown;
  } cases[] = {
      {"No space left on device", Language::Japanese, "No space left on device"},
      {"No space left on device", Language::English, "No space left on device"},
      {"リンクの先がありません", Language::Japanese, "リンクの先がありません"},
      {"リンクの先がありません", Language::English, "the link leads nowhere"},
      {"通常のファイルではありません", Language::English, "it is not a regular file"},
  };
  for (const auto& c : cases) {
    const SaveOutcome outcome{SaveResult::NotWritten, c.reason};
    EXPECT_EQ(save_failure_text(folder / "d.srm", outcome, c.language),
              "death\n" + (folder / "d.srm").string() + ": " + c.shown);
  }
}

}  // namespace
}  // namespace sorami
