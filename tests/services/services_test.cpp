// The shared services: the beep file rule, the menu marks' guards, the layouts.
#include "services/services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/fake/fake_platform.h"
#include "services/canvas_layout.h"
#include "services/menu_bar.h"

namespace sorami {
namespace {

struct ServicesTest : ::testing::Test {
  FakePlatform fake;
  Settings settings;
  ShellState shell;
  Services services{fake, settings, shell};
};

TEST_F(ServicesTest, ASoundFileOfFortyBytesOrLessIsNotLoaded) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "beep_test";
  std::filesystem::create_directories(dir);
  for (int size : {0, 40, 41}) {
    const auto file = dir / ("beep" + std::to_string(size) + ".wav");
    std::ofstream(file, std::ios::binary) << std::string(static_cast<std::size_t>(size), 'w');
    services.load_beep(file);
    services.beep();
  }
  services.load_beep(dir / "missing.wav");
  services.beep();
  const auto sounds = fake.sounds();
  ASSERT_EQ(sounds.size(), 1u) << "only the 41-byte file sounds";
  EXPECT_EQ(sounds[0].size(), 41u);
}

// Only a regular file of at most 4 MB is read; a pipe is never opened, so start-up cannot hang
// on it, and a folder or a huge file is as silent as a missing one.
TEST_F(ServicesTest, OnlyARegularFileOfAFewMegabytesSounds) {
  namespace fs = std::filesystem;
  const auto dir = fs::path(::testing::TempDir()) / "beep_kinds_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "real.wav", std::ios::binary) << std::string(64, 'w');
  fs::create_directory(dir / "folder.wav");
  ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
  fs::create_symlink(dir / "real.wav", dir / "link.wav");
  fs::create_symlink(dir / "nowhere.wav", dir / "dangling.wav");
  std::ofstream(dir / "huge.wav", std::ios::binary) << "RIFF";
  fs::resize_file(dir / "huge.wav", kMaximumBeepBytes + 1);  // sparse: no time to write
  const struct {
    const char* name;
    bool sounds;
  } cases[] = {{"real.wav", true},  {"link.wav", true},      {"folder.wav", false},
               {"pipe.wav", false}, {"dangling.wav", false}, {"huge.wav", false}};
  for (const auto& c : cases) {
    const std::size_t before = fake.sounds().size();
    services.load_beep(dir / c.name);
    services.beep();
    EXPECT_EQ(fake.sounds().size(), before + (c.sounds ? 1 : 0)) << c.name;
  }
  fs::remove_all(dir);
}

TEST_F(ServicesTest, MenuChoiceMarksOneItemAndClearsTheOthers) {
  services.check_menu_choice(3, 6, popup::kSpeed);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fake.menu_mark({6, i}), i == 3 ? MenuMark::Checked : MenuMark::Plain);
  }
  EXPECT_EQ(fake.menu_mark({6, 6}), MenuMark::Untouched) << "the debug speed stays disabled";
  EXPECT_EQ(fake.menu_bar_redraws(), 1);

  services.check_menu_choice(6, 6, popup::kSpeed);  // count itself: all plain
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fake.menu_mark({6, i}), MenuMark::Plain);
}

TEST_F(ServicesTest, MenuMarkGuardsIgnoreOtherPopupsAndChoices) {
  services.check_menu_choice(0, 6, 1);
  services.check_menu_choice(0, 6, 9);
  services.check_menu_choice(-1, 6, 3);
  services.check_menu_choice(7, 6, 3);
  services.check_submenu_choice(0, 4, 5, 0);
  services.check_submenu_choice(5, 4, 2, 0);
  EXPECT_TRUE(fake.menu_mark_log().empty());
  EXPECT_EQ(fake.menu_bar_redraws(), 0);
  // File > memory save (popup 0, inner 6) is within the submenu guard.
  services.check_submenu_choice(1, 4, 0, 6);
  EXPECT_EQ(fake.menu_mark({0, 6, 1}), MenuMark::Checked);
}

TEST_F(ServicesTest, AMarkOnlyTouchesItemsTheMenuBarHas) {
  services.check_menu_choice(0, 20, popup::kSubdivide);
  EXPECT_EQ(fake.menu_mark_log().size(), 2u);
  services.check_submenu_item(true, popup::kLayer, popup::kLayerShowHide, 40, true);
  EXPECT_EQ(fake.menu_mark_log().size(), 2u);
}

TEST_F(ServicesTest, CheckpointRequestsCollapseIntoOne) {
  services.request_checkpoint();
  services.request_checkpoint();
  EXPECT_TRUE(shell.checkpoint_pending);
}

TEST(CanvasLayout, LandscapeAndPortrait) {
  const CanvasLayout landscape = canvas_layout(800, 428, false);
  EXPECT_EQ(landscape.client, (ClientSize{900, 528}));
  EXPECT_EQ(landscape.frame, (CanvasRect{50, 50, 850, 478}));
  EXPECT_EQ(landscape.centre, (ScreenPoint{450, 264}));
  const CanvasLayout portrait = canvas_layout(800, 428, true);
  EXPECT_EQ(portrait.client, (ClientSize{900, 900}));
  EXPECT_EQ(portrait.frame, (CanvasRect{236, 50, 664, 850}));
  EXPECT_EQ(portrait.centre, (ScreenPoint{450, 450}));
}

TEST(MenuBar, TheTableHoldsTheDesignedPositions) {
  const auto bar = menu_bar();
  ASSERT_EQ(bar.size(), 9u);
  EXPECT_EQ(bar[0].text, "ﾌｧｲﾙ(&F)");
  EXPECT_EQ(bar[0].items.size(), 10u);
  EXPECT_EQ(bar[0].items[8].command, cmd::kQuit);
  EXPECT_EQ(bar[0].items[9].kind, MenuItemKind::Separator);
  EXPECT_EQ(bar[2].items[1].items[3].command, cmd::kToggleLayer[0]);
  EXPECT_EQ(bar[2].items[0].items[0].text, "レイヤー4");
  EXPECT_TRUE(bar[6].items[6].disabled);
  EXPECT_EQ(bar[6].items[6].text, "1fps(debug)");
  EXPECT_EQ(bar[8].items[0].command, cmd::kAbout);
}

}  // namespace
}  // namespace sorami
