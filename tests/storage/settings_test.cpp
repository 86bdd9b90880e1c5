// system.ini: the reading rule, the clamps and their order, the tables, the menu writes and the
// reset of both files.
#include "storage/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "services_fixture.h"
#include "storage/key_bindings.h"
#include "storage/settings_reset.h"
#include "storage_fixtures.h"

namespace sorami {
namespace {

struct SettingsTest : ::testing::Test, ServicesFixture {
  TempFolder folder;

  // Settings are not copied (the replay reads two of them as atomics): each load has its own.
  std::unique_ptr<Settings> loaded(std::string_view system_ini) {
    auto result = std::make_unique<Settings>();
    load_settings(*result, ProfileFile(fake, folder / "system.ini", system_ini));
    return result;
  }
};

TEST_F(SettingsTest, WithoutTheFileEveryValueComesFromTheAbsentTexts) {
  settings.record_threshold = 4;
  load_settings(settings, fake, folder.path());
  EXPECT_EQ(settings.canvas_width, 800);
  EXPECT_EQ(settings.canvas_height, 428);
  EXPECT_EQ(settings.line_width, 1);
  EXPECT_EQ(settings.record_threshold, 1) << "\"SIKII\" reads as 0";
  EXPECT_FALSE(settings.subdivide);
  EXPECT_EQ(settings.subdivide_index, 0);
  EXPECT_EQ(settings.wait_ms, 33);
  EXPECT_EQ(settings.speed_index, 3);
  EXPECT_EQ(settings.rotation_step, 0.08726646259971647);
  EXPECT_EQ(settings.hatch_divisor, 200);
  EXPECT_EQ(settings.eraser_half_size, 8);
  EXPECT_EQ(settings.eraser_index, 2);
  EXPECT_TRUE(settings.replay_overlay);
  EXPECT_EQ(settings.replay_preview_ms, 600);
  EXPECT_FALSE(folder.exists("system.ini"));
}

TEST_F(SettingsTest, TheCanvasIsClampedThenNeverTallerThanWide) {
  // Each case: X, Y, then the width and height they give.
  const struct {
    const char* x;
    const char* y;
    int width, height;
  } cases[] = {
      {"500", "700", 700, 500},    // exchanged
      {"300", "3840", 2160, 480},  // clamped first, then exchanged
      {"4000", "100", 3840, 256},
      {"  +1024px", "-600", 1024, 256},  // the decimal reading rule
      {"abc", "", 480, 256},             // no digits read as 0
      {"99999999999999", "1", 3840, 256},
  };
  for (const auto& c : cases) {
    const auto s = loaded(std::string("[field]\r\nX=") + c.x + "\r\nY=" + c.y + "\r\n");
    EXPECT_EQ(s->canvas_width, c.width) << c.x << " x " << c.y;
    EXPECT_EQ(s->canvas_height, c.height) << c.x << " x " << c.y;
  }
}

TEST_F(SettingsTest, LineValuesAndMenuRowsAreClampedToTheirRanges) {
  const auto low = loaded(
      "[line]\r\nWIDTH=0\r\nTHRESHOLD=-7\r\n"
      "[menu]\r\nBUNKAI=-3\r\nHAYASA=-1\r\nKAITEN=-1\r\nNURI=-9\r\nKESI=-1\r\n");
  EXPECT_EQ(low->line_width, 1);
  EXPECT_EQ(low->record_threshold, 1);
  EXPECT_TRUE(low->subdivide) << "any number but 0 turns subdivision on";
  EXPECT_EQ(low->subdivide_index, 1);
  EXPECT_EQ(low->wait_ms, 5);
  EXPECT_EQ(low->rotation_step, 0.017453292519943295);
  EXPECT_EQ(low->hatch_divisor, 400);
  EXPECT_EQ(low->eraser_half_size, 2);

  const auto high = loaded(
      "[line]\r\nWIDTH=40\r\nTHRESHOLD=150\r\n"
      "[menu]\r\nBUNKAI=0\r\nHAYASA=9\r\nKAITEN=7\r\nNURI=4\r\nKESI=6\r\n");
  EXPECT_EQ(high->line_width, 32);
  EXPECT_EQ(high->record_threshold, 99);
  EXPECT_FALSE(high->subdivide);
  EXPECT_EQ(high->wait_ms, 200);
  EXPECT_EQ(high->speed_index, 5);
  EXPECT_EQ(high->rotation_step, 2.181661564992912);
  EXPECT_EQ(high->rotation_index, 3);
  EXPECT_EQ(high->hatch_divisor, 50);
  EXPECT_EQ(high->eraser_half_size, 64);
}

TEST_F(SettingsTest, TheOverlayKeysTurnThePanelOffAndClampThePreview) {
  // Each case: the section's lines, then whether the panel is on and the preview's length.
  const struct {
    const char* lines;
    bool overlay;
    int preview_ms;
  } cases[] = {
      {"HYOUZI=0\r\nSITAMI=0\r\n", false, 0},
      {"HYOUZI=2\r\nSITAMI=1500\r\n", true, 1500},
      {"SITAMI=-5\r\n", true, 0},
      {"HYOUZI=\r\nSITAMI=99999\r\n", false, 5000},  // an empty value reads as 0
  };
  for (const auto& c : cases) {
    const auto s = loaded(std::string("[overlay]\r\n") + c.lines);
    EXPECT_EQ(s->replay_overlay, c.overlay) << c.lines;
    EXPECT_EQ(s->replay_preview_ms, c.preview_ms) << c.lines;
  }
}

TEST_F(SettingsTest, TheSafetyKeysTurnTheFailSafesOffAndClampTheFrameHold) {
  // Each case: the section's lines, then the three fail-safes and the hold.
  const struct {
    const char* lines;
    bool mouse, edge, window;
    int frame_ms;
  } cases[] = {
      {"", true, true, true, 17},
      {"MOUSE=0\r\nEDGE=0\r\nWINDOW=0\r\nFRAME=0\r\n", false, false, false, 0},
      {"MOUSE=0\r\nFRAME=33\r\n", false, true, true, 33},
      {"EDGE=0\r\nFRAME=-4\r\n", true, false, true, 0},
      {"WINDOW=0\r\nFRAME=5000\r\n", true, true, false, 1000},
  };
  for (const auto& c : cases) {
    const auto s = loaded(std::string("[safety]\r\n") + c.lines);
    EXPECT_EQ(s->pause_when_user_takes_mouse, c.mouse) << c.lines;
    EXPECT_EQ(s->lift_pen_off_screen, c.edge) << c.lines;
    EXPECT_EQ(s->pause_when_target_changes, c.window) << c.lines;
    EXPECT_EQ(s->frame_hold_ms, c.frame_ms) << c.lines;
  }
}

TEST_F(SettingsTest, EveryMenuRowWrittenIsReadBackAsItsValue) {
  // The value and the row the next start reads under a key.
  const auto read_back = [](const Settings& s, std::string_view key) -> std::pair<double, int> {
    if (key == kSubdivideKey) return {s.subdivide ? 1 : 0, s.subdivide_index};
    if (key == kSpeedKey) return {s.wait_ms, s.speed_index};
    if (key == kRotationKey) return {s.rotation_step, s.rotation_index};
    if (key == kHatchKey) return {s.hatch_divisor, s.hatch_index};
    return {s.eraser_half_size, s.eraser_index};
  };
  // Each key with the values its rows stand for, row 0 first.
  const struct {
    std::string_view key;
    std::vector<double> values;
  } keys[] = {
      {kSubdivideKey, {0, 1}},
      {kSpeedKey, {5, 10, 16, 33, 66, 200}},
      {kRotationKey,
       {0.017453292519943295, 0.08726646259971647, 0.4363323129985824, 2.181661564992912}},
      {kHatchKey, {400, 200, 100, 50}},
      {kEraserKey, {2, 4, 8, 16, 32, 64}},
  };
  for (const auto& k : keys) {
    for (int row = 0; row < static_cast<int>(k.values.size()); ++row) {
      write_menu_setting(fake, k.key, row, folder.path());
      Settings next_start;
      load_settings(next_start, fake, folder.path());
      EXPECT_EQ(read_back(next_start, k.key), std::make_pair(k.values[row], row))
          << k.key << " row " << row;
    }
  }
}

TEST_F(SettingsTest, AMenuWriteChangesOneKeyAndTheNextStartReadsIt) {
  folder.write("system.ini", "[field]\r\nX=1024\r\n[menu]\r\nHAYASA=3\r\n");
  write_menu_setting(fake, kSpeedKey, 0, folder.path());
  write_menu_setting(fake, kEraserKey, 5, folder.path());
  EXPECT_EQ(folder.read("system.ini"), "[field]\r\nX=1024\r\n[menu]\r\nHAYASA=0\r\nKESI=5\r\n");
  load_settings(settings, fake, folder.path());
  EXPECT_EQ(settings.wait_ms, 5);
  EXPECT_EQ(settings.eraser_half_size, 64);
  EXPECT_EQ(settings.canvas_width, 1024);
}

TEST_F(SettingsTest, AResetRefusedWritesNothing) {
  reset_settings_files(services, folder.path());
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "key.iniの初期化を行います。良いですか？");
  EXPECT_EQ(boxes[0].caption, "注意");
  EXPECT_EQ(boxes[0].buttons, MessageBoxButtons::YesNo);
  EXPECT_EQ(boxes[0].icon, MessageBoxIcon::Information);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(SettingsTest, AResetRewritesBothFilesOnceForTheNextStart) {
  folder.write("system.ini", "; mine\r\n[menu]\r\nKESI=5\r\n");
  fake.queue_message_box_answer(MessageBoxAnswer::Yes);
  reset_settings_files(services, folder.path());

  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "完了。キー情報は次回以降の起動で反映されます。");
  EXPECT_EQ(boxes[1].caption, "注意");
  EXPECT_EQ(boxes[1].buttons, MessageBoxButtons::Ok);
  EXPECT_EQ(settings.wait_ms, 33) << "the running program keeps its settings";

  const auto flushed = fake.flushed_paths();
  for (const std::string file : {"key.ini", "system.ini"}) {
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

  load_settings(settings, fake, folder.path());
  EXPECT_EQ(settings.line_width, 3);
  EXPECT_EQ(settings.record_threshold, 4);
  EXPECT_EQ(settings.wait_ms, 16);
  KeyBindingTable from_file{};
  KeyBindingTable defaults{};
  load_key_bindings(from_file, fake, folder.path());
  load_key_bindings(defaults, fake, folder / "nowhere");
  for (int n = 0; n < kKeyFunctionCount; ++n) {
    EXPECT_EQ(from_file[n].key_code, defaults[n].key_code) << n;
    EXPECT_EQ(from_file[n].requires_shift, defaults[n].requires_shift) << n;
    EXPECT_EQ(from_file[n].requires_ctrl, defaults[n].requires_ctrl) << n;
  }
}

// A reset that cannot save says so instead of "done", and leaves the two files agreeing with
// each other: key.ini is put back when system.ini cannot follow it.
TEST_F(SettingsTest, AResetThatCannotSaveSaysSoAndWritesNothingHalf) {
  namespace fs = std::filesystem;
  const std::string old_keys = "[描き出し]\nkey=Q\n";
  const struct {
    const char* why;
    bool keys_exist;
    std::function<void()> arrange;
    const char* failed_file;
  } cases[] = {
      {"no room for key.ini", true,
       [&] { fake.queue_create_failure(std::make_error_code(std::errc::no_space_on_device)); },
       "key.ini"},
      {"system.ini is a folder", true, [&] { fs::create_directory(folder / "system.ini"); },
       "system.ini"},
      {"system.ini is a folder, no key.ini before", false,
       [&] { fs::create_directory(folder / "system.ini"); }, "system.ini"},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder / "system.ini");
    fs::remove_all(folder / "key.ini");
    if (c.keys_exist) folder.write("key.ini", old_keys);
    c.arrange();
    const std::size_t before = fake.message_boxes().size();
    fake.queue_message_box_answer(MessageBoxAnswer::Yes);
    reset_settings_files(services, folder.path());
    const auto boxes = fake.message_boxes();
    ASSERT_EQ(boxes.size(), before + 2) << c.why;
    EXPECT_TRUE(boxes.back().text.starts_with("death\n" + (folder / c.failed_file).string() + ": "))
        << c.why << ": " << boxes.back().text;
    if (c.keys_exist) {
      EXPECT_EQ(folder.read("key.ini"), old_keys) << c.why;
    } else {
      EXPECT_FALSE(folder.exists("key.ini")) << c.why;
    }
    EXPECT_FALSE(fs::is_regular_file(folder / "system.ini")) << c.why;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      EXPECT_FALSE(entry.path().filename().string().find(".tmp") != std::string::npos)
          << c.why << ": " << entry.path();
    }
  }
}

}  // namespace
}  // namespace sorami
