// system.ini: the reading rule, the clamps and their order, the tables and the menu writes.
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
#include "storage_fixtures.h"

namespace sorami {
namespace {

struct SettingsTest : ::testing::Test, ServicesFixture {
  TempFolder folder;

  // Settings are not copied (the replay reads two of them as atomics): each load has its own.
  std::unique_ptr<Settings> loaded(std::string_view system_ini) {
    auto result = std::make_unique<Settings>();
    load_settings(*result, ProfileFile(fake.files(), folder / "system.ini", system_ini));
    return result;
  }
};

TEST_F(SettingsTest, WithoutTheFileEveryValueComesFromTheAbsentTexts) {
  settings.record_threshold = 4;
  load_settings(settings, fake.files(), folder.path());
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

// Width is held to 480..3840 and height to 256..2160 before the two are compared. For X=300,
// Y=3840 the clamps give 480 and 2160, and the exchange then gives 2160 x 480; exchanging first
// would give 3840 x 300 instead. Numbers too long for an int end at the upper limit and do not
// wrap round.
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
  // A negative row selects row 0 of its table, so HAYASA=-1 gives the 5 ms wait and NURI=-9 the
  // divisor 400. BUNKAI is a switch and not a clamped row: -3 turns it on and its index becomes 1.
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

  // Rows past the end select the last one. NURI=4 and KESI=6 are exactly one too far for tables of
  // four and six rows, which catches an off-by-one in the clamp.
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

// A missing key and an empty one differ: without HYOUZI the panel stays on, while "HYOUZI=" reads
// as 0 and turns it off. The preview is held to 0..5000 ms.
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
  // Each case: the section's lines, then the three fail-safes, the hold and the read-back.
  const struct {
    const char* lines;
    bool mouse, edge, window;
    int frame_ms;
    bool verify = true;
  } cases[] = {
      {"", true, true, true, 17},
      {"MOUSE=0\r\nEDGE=0\r\nWINDOW=0\r\nFRAME=0\r\nKENSHO=0\r\n", false, false, false, 0, false},
      {"MOUSE=0\r\nFRAME=33\r\n", false, true, true, 33},
      {"EDGE=0\r\nFRAME=-4\r\n", true, false, true, 0},
      {"WINDOW=0\r\nFRAME=5000\r\nKENSHO=1\r\n", true, true, false, 1000},
  };
  for (const auto& c : cases) {
    const auto s = loaded(std::string("[safety]\r\n") + c.lines);
    EXPECT_EQ(s->pause_when_user_takes_mouse, c.mouse) << c.lines;
    EXPECT_EQ(s->lift_pen_off_screen, c.edge) << c.lines;
    EXPECT_EQ(s->pause_when_target_changes, c.window) << c.lines;
    EXPECT_EQ(s->frame_hold_ms, c.frame_ms) << c.lines;
    EXPECT_EQ(s->verify_replay, c.verify) << c.lines;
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
      write_menu_setting(fake.files(), k.key, row, folder.path());
      Settings next_start;
      load_settings(next_start, fake.files(), folder.path());
      EXPECT_EQ(read_back(next_start, k.key), std::make_pair(k.values[row], row))
          << k.key << " row " << row;
    }
  }
}

TEST_F(SettingsTest, AMenuWriteChangesOneKeyAndTheNextStartReadsIt) {
  folder.write("system.ini", "[field]\r\nX=1024\r\n[menu]\r\nHAYASA=3\r\n");
  write_menu_setting(fake.files(), kSpeedKey, 0, folder.path());
  write_menu_setting(fake.files(), kEraserKey, 5, folder.path());
  EXPECT_EQ(folder.read("system.ini"), "[field]\r\nX=1024\r\n[menu]\r\nHAYASA=0\r\nKESI=5\r\n");
  load_settings(settings, fake.files(), folder.path());
  EXPECT_EQ(settings.wait_ms, 5);
  EXPECT_EQ(settings.eraser_half_size, 64);
  EXPECT_EQ(settings.canvas_width, 1024);
}

}  // namespace
}  // namespace sorami
