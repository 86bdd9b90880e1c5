// The reset of both settings files: asked first, each file saved once, and never half done.
#include "commands/settings_reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <system_error>

#include "services_fixture.h"
#include "storage/key_bindings.h"
#include "storage/settings.h"
#include "storage_fixtures.h"

namespace sorami {
namespace {

// Runs the reset on a temporary folder, with the fake platform answering the question, recording
// the flushed files and, where a test wants it, refusing to create one. An answer or a failure has
// to be queued before the reset is called, since the question and both saves happen inside that
// one call. The tests then compare the boxes shown with what the folder holds.
struct SettingsResetTest : ::testing::Test, ServicesFixture {
  TempFolder folder;
};

TEST_F(SettingsResetTest, AResetRefusedWritesNothing) {
  // No answer is queued, and the fake's reply without one does not count as Yes.
  reset_settings_files(services, folder.path());
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "key.iniの初期化を行います。良いですか？");
  EXPECT_EQ(boxes[0].caption, "注意");
  EXPECT_EQ(boxes[0].buttons, MessageBoxButtons::YesNo);
  EXPECT_EQ(boxes[0].icon, MessageBoxIcon::Information);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(SettingsResetTest, AResetRewritesBothFilesOnceForTheNextStart) {
  // The comment line and the changed KESI show that the reset edits an existing file: the comment
  // survives, and KESI goes from 5 to 2 in its place.
  folder.write("system.ini", "; mine\r\n[menu]\r\nKESI=5\r\n");
  fake.queue_message_box_answer(MessageBoxAnswer::Yes);
  reset_settings_files(services, folder.path());

  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "完了。キー情報は次回以降の起動で反映されます。");
  EXPECT_EQ(boxes[1].caption, "注意");
  EXPECT_EQ(boxes[1].buttons, MessageBoxButtons::Ok);
  // The same settings object reads 16 further down, but only once load_settings has read the new
  // file.
  EXPECT_EQ(settings.wait_ms, 33) << "the running program keeps its settings";

  const auto flushed = fake.files().flushed_paths();
  for (const std::string file : {"key.ini", "system.ini"}) {
    // A save flushes a temporary file whose name starts with the real one plus ".tmp", so one such
    // flush per file means all its values went out in a single write.
    EXPECT_EQ(std::count_if(flushed.begin(), flushed.end(),
                            [&](const std::filesystem::path& path) {
                              return path.filename().string().starts_with(file + ".tmp");
                            }),
              1)
        << file;
  }
  EXPECT_EQ(folder.read("system.ini"),
            "; mine\r\n[menu]\r\nKESI=2\r\nBUNKAI=0\r\nHAYASA=2\r\nKAITEN=1\r\nNURI=1\r\n"
            "[field]\r\nX=800\r\nY=428\r\n[line]\r\nWIDTH=3\r\nTHRESHOLD=4\r\n"
            "[safety]\r\nMOUSE=1\r\nEDGE=1\r\nWINDOW=1\r\nFRAME=17\r\n"
            "[overlay]\r\nHYOUZI=1\r\nSITAMI=600\r\n");
  EXPECT_TRUE(folder.read("key.ini").starts_with(
      "[\x95\x60\x82\xab\x8f\x6f\x82\xb5]\r\nkey=#19\r\nShift=0\r\nCtrl=0\r\n["));

  load_settings(settings, fake.files(), folder.path());
  EXPECT_EQ(settings.line_width, 3);
  EXPECT_EQ(settings.record_threshold, 4);
  EXPECT_EQ(settings.wait_ms, 16);
  KeyBindingTable from_file{};
  KeyBindingTable defaults{};
  load_key_bindings(from_file, fake.files(), folder.path());
  // The folder "nowhere" does not exist, so this load leaves the built-in bindings to compare the
  // written key.ini with.
  load_key_bindings(defaults, fake.files(), folder / "nowhere");
  for (int n = 0; n < kKeyFunctionCount; ++n) {
    EXPECT_EQ(from_file[n].key_code, defaults[n].key_code) << n;
    EXPECT_EQ(from_file[n].requires_shift, defaults[n].requires_shift) << n;
    EXPECT_EQ(from_file[n].requires_ctrl, defaults[n].requires_ctrl) << n;
  }
}

// A reset that cannot save says so instead of "done", and leaves the two files agreeing with
// each other: key.ini is put back when system.ini cannot follow it.
TEST_F(SettingsResetTest, AResetThatCannotSaveSaysSoAndWritesNothingHalf) {
  namespace fs = std::filesystem;
  const std::string old_keys = "[描き出し]\nkey=Q\n";
  const struct {
    const char* why;
    bool keys_exist;
    // Sets up the failure. It runs after the clean-up in the loop, which would otherwise remove
    // the folder it makes.
    std::function<void()> arrange;
    const char* failed_file;
  } cases[] = {
      {"no room for key.ini", true,
       [&] {
         // The queued failure meets the first file created, which is key.ini's, so the reset stops
         // before system.ini.
         fake.files().queue_create_failure(std::make_error_code(std::errc::no_space_on_device));
       },
       "key.ini"},
      {"system.ini is a folder", true, [&] { fs::create_directory(folder / "system.ini"); },
       "system.ini"},
      {"system.ini is a folder, no key.ini before", false,
       [&] { fs::create_directory(folder / "system.ini"); }, "system.ini"},
  };
  for (const auto& c : cases) {
    // An earlier case may have left a folder here; remove_all takes a file or a folder and accepts
    // a missing path.
    fs::remove_all(folder / "system.ini");
    fs::remove_all(folder / "key.ini");
    if (c.keys_exist) folder.write("key.ini", old_keys);
    c.arrange();
    const std::size_t before = fake.message_boxes().size();
    fake.queue_message_box_answer(MessageBoxAnswer::Yes);
    reset_settings_files(services, folder.path());
    const auto boxes = fake.message_boxes();
    // Boxes add up over the cases: each run shows the question and then the failure.
    ASSERT_EQ(boxes.size(), before + 2) << c.why;
    EXPECT_TRUE(boxes.back().text.starts_with("death\n" + (folder / c.failed_file).string() + ": "))
        << c.why << ": " << boxes.back().text;
    if (c.keys_exist) {
      // The old text differs from what a reset writes, so equality proves that it was put back or
      // never touched.
      EXPECT_EQ(folder.read("key.ini"), old_keys) << c.why;
    } else {
      EXPECT_FALSE(folder.exists("key.ini")) << c.why;
    }
    // In two cases the folder named system.ini is still there, so the check is for a regular file
    // and not for existence.
    EXPECT_FALSE(fs::is_regular_file(folder / "system.ini")) << c.why;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      EXPECT_FALSE(entry.path().filename().string().find(".tmp") != std::string::npos)
          << c.why << ": " << entry.path();
    }
  }
}

}  // namespace
}  // namespace sorami
