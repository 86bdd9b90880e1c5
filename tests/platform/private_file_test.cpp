// The file that keeps a permission the desktop handed out: only its owner can read it, a link
// planted under its name is replaced rather than written through, and one that others can
// read or that is no regular file is not trusted.
#include "platform/posix/private_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace sorami {
namespace {

namespace fs = std::filesystem;

fs::path fresh_folder(const char* name) {
  const auto folder = fs::path(::testing::TempDir()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string text_of(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PrivateFile, WrittenForItsOwnerAloneAndReadBack) {
  const auto file = fresh_folder("private_written") / "remote-desktop.token";
  ASSERT_TRUE(posix::write_private_file(file, "first"));
  ASSERT_TRUE(posix::write_private_file(file, "second-token"));
  EXPECT_EQ(posix::read_private_file(file), "second-token");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1)
      << "no temporary file stays beside it";
}

TEST(PrivateFile, APlantedLinkIsReplacedNotFollowed) {
  const auto folder = fresh_folder("private_link");
  const auto elsewhere = folder / "elsewhere";
  std::ofstream(elsewhere) << "someone's file";
  fs::create_symlink(elsewhere, folder / "token");
  EXPECT_FALSE(posix::read_private_file(folder / "token")) << "a link is not read";
  ASSERT_TRUE(posix::write_private_file(folder / "token", "secret"));
  EXPECT_FALSE(fs::is_symlink(folder / "token"));
  EXPECT_EQ(text_of(elsewhere), "someone's file");
  EXPECT_EQ(posix::read_private_file(folder / "token"), "secret");
}

TEST(PrivateFile, UntrustedFilesReadAsNone) {
  const auto folder = fresh_folder("private_untrusted");
  std::ofstream(folder / "shared") << "token";
  fs::permissions(folder / "shared", fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read | fs::perms::others_read);
  std::ofstream(folder / "large") << std::string(5000, 't');
  fs::permissions(folder / "large", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(folder / "folder");
  for (const char* name : {"shared", "large", "folder", "missing"}) {
    EXPECT_FALSE(posix::read_private_file(folder / name)) << name;
  }
}

}  // namespace
}  // namespace sorami
