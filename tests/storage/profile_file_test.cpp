// The profile-file reader and writer: what a read finds, what a write changes and keeps, and
// CP932 at the boundary.
#include "storage/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/fake/fake_platform.h"
#include "storage_fixtures.h"

namespace sorami {
namespace {

struct ProfileFileTest : ::testing::Test {
  TempFolder folder;
  FakePlatform fake;

  ProfileFile file(std::string_view bytes) {
    return ProfileFile(fake.files(), folder / "t.ini", bytes);
  }
};

TEST_F(ProfileFileTest, MissingFileSectionOrKeyGivesTheAbsentText) {
  const ProfileFile missing = ProfileFile::open(fake.files(), folder / "none.ini");
  EXPECT_EQ(missing.read("field", "X", "800"), "800");
  EXPECT_FALSE(folder.exists("none.ini")) << "reading never creates the file";

  const ProfileFile present = file("[field]\r\nY=700\r\n");
  EXPECT_EQ(present.read("line", "Y", "1"), "1");
  EXPECT_EQ(present.read("field", "X", "SIKII"), "SIKII");
  EXPECT_EQ(present.read("field", "Y", "428"), "700");
}

// Each case: a file, and what reading "field" / "X" gives (absent text "none").
struct ReadCase {
  const char* why;
  std::string bytes;
  std::string value;
};

TEST_F(ProfileFileTest, ReadsIgnoreCaseSpacesCommentsAndLaterDuplicates) {
  const ReadCase cases[] = {
      {"case of names", "[FIELD]\r\nx=500\r\n", "500"},
      {"spaces around names and values", "  [ field ]  \r\n\t X \t=  5 0  \r\n", "5 0"},
      {"LF only", "[field]\nX=500\n", "500"},
      {"no final line end", "[field]\r\nX=500", "500"},
      {"empty value is present", "[field]\r\nX=\r\n", ""},
      {"comment lines", "[field]\r\n;X=1\r\n  ; X=2\r\nX=3\r\n", "3"},
      {"commented section", ";[field]\r\nX=1\r\n", "none"},
      {"first duplicate key", "[field]\r\nX=1\r\nX=2\r\n", "1"},
      {"duplicate sections", "[field]\r\nY=1\r\n[menu]\r\nX=2\r\n[field]\r\nX=3\r\n", "3"},
      {"a key outside any section", "X=1\r\n[field]\r\n", "none"},
      {"a line without =", "[field]\r\nX\r\nX=4\r\n", "4"},
      {"the value after the first =", "[field]\r\nX=a=b\r\n", "a=b"},
      {"cut to 14 bytes", "[field]\r\nX=123456789012345678\r\n", "12345678901234"},
      // "a" then seven two-byte characters: the seventh would pass byte 14, so it goes whole.
      {"cut between characters",
       "[field]\r\nX=a\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\r\n",
       "a\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0"},
      {"bytes that do not convert", "[field]\r\nX=\xff\xfe\x80\r\n", "\xff\xfe\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(file(c.bytes).read("field", "X", "none"), c.value) << c.why;
}

TEST_F(ProfileFileTest, JapaneseSectionNamesMatchByWholeCharacters) {
  // "描き出し" ends in bytes that look like "`" and "o"; "０" (82 4f) and "Ｐ" (82 6f) differ
  // only in what would be the case of their second byte; "‐" (81 5d) ends in "]".
  const ProfileFile ini = file(
      "[\x95\x60\x82\xab\x8f\x6f\x82\xb5]\r\nkey=B\r\n"
      "[\x82\x4f]\r\nkey=0\r\n"
      "[\x81\x5d]\r\nkey=H\r\n");
  EXPECT_EQ(ini.read("描き出し", "KEY", "?"), "B");
  EXPECT_EQ(ini.read("０", "key", "?"), "0");
  EXPECT_EQ(ini.read("Ｐ", "key", "?"), "?");
  EXPECT_EQ(ini.read("‐", "key", "?"), "H");
}

TEST_F(ProfileFileTest, AWriteChangesOneLineAndKeepsTheRest) {
  ProfileFile ini = file(
      "; settings\n"
      "[field]\n"
      "  x = 500   \n"
      "Y=700\n"
      "\n"
      "; the menu\n"
      "[menu]\n"
      "KESI=3\n");
  ini.write("FIELD", "X", "800");     // replaced where it stands, in the file's own spelling
  ini.write("field", "new", "1");     // added after the section's last key
  ini.write("menu", "NURI", "2");     // added at the end of the last section
  ini.write("描き出し", "key", "B");  // a new section at the end of the file
  EXPECT_EQ(ini.contents(),
            "; settings\r\n"
            "[field]\r\n"
            "x=800\r\n"
            "Y=700\r\n"
            "new=1\r\n"
            "\r\n"
            "; the menu\r\n"
            "[menu]\r\n"
            "KESI=3\r\n"
            "NURI=2\r\n"
            "[\x95\x60\x82\xab\x8f\x6f\x82\xb5]\r\n"
            "key=B\r\n");
  EXPECT_EQ(ini.read("描き出し", "key", "?"), "B");
}

TEST_F(ProfileFileTest, OnlyAFlushAfterAWriteSavesTheFileAndEachSaveIsDurable) {
  ProfileFile ini = ProfileFile::open(fake.files(), folder / "system.ini");
  ini.flush();
  EXPECT_FALSE(folder.exists("system.ini"));
  EXPECT_TRUE(fake.files().flushed_paths().empty());

  write_profile_string(fake.files(), folder / "system.ini", "menu", "HAYASA", "2");
  EXPECT_EQ(folder.read("system.ini"), "[menu]\r\nHAYASA=2\r\n");
  write_profile_string(fake.files(), folder / "system.ini", "menu", "KESI", "5");
  EXPECT_EQ(folder.read("system.ini"), "[menu]\r\nHAYASA=2\r\nKESI=5\r\n");
  const auto flushed = fake.files().flushed_paths();
  EXPECT_EQ(std::count_if(flushed.begin(), flushed.end(),
                          [](const std::filesystem::path& path) {
                            return path.filename().string().starts_with("system.ini.tmp");
                          }),
            2);
}

TEST_F(ProfileFileTest, AnythingButARegularFileOfAFewMegabytesReadsAsMissing) {
  namespace fs = std::filesystem;
  fs::create_directory(folder / "folder.ini");
  ASSERT_EQ(::mkfifo((folder / "pipe.ini").c_str(), 0600), 0);
  folder.write("huge.ini", "[field]\r\nX=500\r\n");
  fs::resize_file(folder / "huge.ini", kMaximumProfileBytes + 1);
  folder.write("real.ini", "[field]\r\nX=500\r\n");
  fs::create_symlink(folder / "real.ini", folder / "link.ini");
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"folder.ini", "none"}, {"pipe.ini", "none"}, {"huge.ini", "none"}, {"link.ini", "500"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileFile::open(fake.files(), folder / c.name).read("field", "X", "none"), c.value)
        << c.name;
  }
  // A write to a folder is refused like any file that cannot be created, and nothing throws.
  write_profile_string(fake.files(), folder / "folder.ini", "menu", "KESI", "1");
  EXPECT_TRUE(fs::is_directory(folder / "folder.ini"));
}

// Files as users write them on Linux: UTF-8, perhaps with its byte-order mark, values in
// quotes, old Mac line ends.
TEST_F(ProfileFileTest, UtfEightFilesQuotesAndBareCarriageReturnsAreRead) {
  const ReadCase cases[] = {
      {"UTF-8 with Japanese", "; 設定\n[描き出し]\nkey=B\n", "B"},
      {"byte-order mark", "\xEF\xBB\xBF[描き出し]\r\nkey=B\r\n", "B"},
      {"quoted value", "[描き出し]\nkey=\"B\"\n", "B"},
      {"quoted, spaced", "[描き出し]\nkey = \" B \" \n", " B "},
      {"a single quote mark stays", "[描き出し]\nkey=\"\n", "\""},
      {"CR line ends", "[描き出し]\rkey=B\r", "B"},
      {"CP932 file", "[\x95\x60\x82\xab\x8f\x6f\x82\xb5]\r\nkey=B\r\n", "B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file(c.bytes).read("描き出し", "key", "none"), c.value) << c.why;
  }
  // A Japanese value comes back as the CP932 a read always gives.
  EXPECT_EQ(file("[a]\nb=描\n").read("a", "b", ""), "\x95\x60");
}

TEST_F(ProfileFileTest, AFileIsWrittenBackInTheEncodingItWasReadIn) {
  const struct {
    const char* why;
    std::string bytes;
    std::string written;
  } cases[] = {
      {"UTF-8", "; 設定\n[描き出し]\nkey=B\n", "; 設定\r\n[描き出し]\r\nkey=C\r\n"},
      {"byte-order mark", "\xEF\xBB\xBF[描き出し]\nkey=B\n", "\xEF\xBB\xBF[描き出し]\r\nkey=C\r\n"},
      {"CP932", "[x]\r\n", "[x]\r\n[\x95\x60\x82\xab\x8f\x6f\x82\xb5]\r\nkey=C\r\n"},
  };
  for (const auto& c : cases) {
    ProfileFile ini = file(c.bytes);
    ini.write("描き出し", "key", "C");
    EXPECT_EQ(ini.contents(), c.written) << c.why;
  }
}

TEST_F(ProfileFileTest, AFailedWriteIsSilentAndLeavesTheFile) {
  folder.write("system.ini", "[menu]\r\nKESI=3\r\n");
  fake.files().queue_flush_answer(false);
  write_profile_string(fake.files(), folder / "system.ini", "menu", "KESI", "0");
  EXPECT_EQ(folder.read("system.ini"), "[menu]\r\nKESI=3\r\n");
  EXPECT_TRUE(fake.message_boxes().empty());
}

}  // namespace
}  // namespace sorami
