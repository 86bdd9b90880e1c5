// The dialogs' folders kept in system.ini: any folder name comes back as it went in, whatever
// the file's own encoding, and the file's other lines stay as they were.
#include "storage/dialog_folders.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"
#include "storage_fixtures.h"

namespace sorami {
namespace {

TEST(DialogFolders, AnyFolderNameComesBackAsItWentIn) {
  const std::string folders[] = {
      "/home/u/Pictures",
      "C:\\Users\\u\\絵 と 写真",  // blanks and Japanese
      "/tmp/100% ;[x]=\"y\"",      // what the settings reader would take apart
      "",
  };
  for (const std::string& folder : folders) {
    const std::string stored = encode_folder(folder);
    for (const char c : stored) {
      EXPECT_TRUE(c > 0x20 && c < 0x7F && c != ';' && c != '"') << folder;
    }
    EXPECT_EQ(decode_folder(stored), folder);
  }
  EXPECT_EQ(decode_folder("%E7%B5%B5%"), "絵%") << "a cut-off escape stays as it is";
  EXPECT_EQ(decode_folder("a%zzb"), "a%zzb");
}

// A CP932 system.ini as the Windows program left it: the folders go into a section of their
// own, every other line stays, and the next start reads them back past the 14 bytes a setting
// reads.
TEST(DialogFolders, KeptInACp932SystemIniWithoutChangingItsOtherLines) {
  TempFolder folder;
  FakePlatform fake;
  const std::string before = fake.files().utf8_to_cp932("[menu]\r\nHAYASA=3\r\n; 速さ\r\n");
  folder.write("system.ini", before);
  DialogFolders kept = load_dialog_folders(fake.files(), folder.path());
  EXPECT_EQ(kept, DialogFolders{});

  DialogFolders chosen = kept;
  chosen[static_cast<std::size_t>(FileKind::ImportedSvg)] = "/home/u/ずっと長い名前のフォルダ";
  keep_dialog_folders(fake.files(), chosen, kept, folder.path());
  EXPECT_EQ(kept, chosen);
  const std::string after = folder.read("system.ini");
  EXPECT_TRUE(after.starts_with(before)) << after;
  EXPECT_NE(after.find("[folder]\r\nSVGIN=/home/u/%E3%81%9A"), std::string::npos) << after;
  EXPECT_EQ(load_dialog_folders(fake.files(), folder.path()), chosen);

  // Nothing changed: nothing is written.
  folder.write("system.ini", before);
  keep_dialog_folders(fake.files(), chosen, kept, folder.path());
  EXPECT_EQ(folder.read("system.ini"), before);
}

}  // namespace
}  // namespace sorami
