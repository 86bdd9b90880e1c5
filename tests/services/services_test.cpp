// The shared services: the beep file rule, the menu marks' guards, the layouts, the fixed texts.
#include "services/services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "services/canvas_layout.h"
#include "services/fixed_text.h"
#include "services/menu_bar.h"
#include "services_fixture.h"

namespace sorami {
namespace {

struct ServicesTest : ::testing::Test, ServicesFixture {};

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

// Each half is cut on its own: with odd sizes the portrait frame's right side and the centre
// lie where the integer halves put them.
TEST(CanvasLayout, LandscapeAndPortrait) {
  struct LayoutCase {
    int w, h;
    bool portrait;
    ClientSize client;
    CanvasRect frame;
    ScreenPoint centre;
  };
  const LayoutCase cases[] = {
      {800, 428, false, {900, 528}, {50, 50, 850, 478}, {450, 264}},
      {800, 428, true, {900, 900}, {236, 50, 664, 850}, {450, 450}},
      {801, 429, false, {901, 529}, {50, 50, 851, 479}, {450, 264}},
      {801, 429, true, {901, 901}, {236, 50, 665, 851}, {450, 450}},
  };
  for (const LayoutCase& c : cases) {
    const CanvasLayout layout = canvas_layout(c.w, c.h, c.portrait);
    EXPECT_EQ(layout.client, c.client) << c.w << "x" << c.h << " " << c.portrait;
    EXPECT_EQ(layout.frame, c.frame) << c.w << "x" << c.h << " " << c.portrait;
    EXPECT_EQ(layout.centre, c.centre) << c.w << "x" << c.h << " " << c.portrait;
  }
}

TEST_F(ServicesTest, TheWindowFitsTheLayoutInForce) {
  settings.canvas_width = 800;
  settings.canvas_height = 428;
  services.fit_canvas();
  shell.portrait_mode = true;
  services.fit_canvas();
  services.fit_landscape_canvas();
  EXPECT_EQ(fake.fitted_sizes(), (std::vector<ClientSize>{{900, 528}, {900, 900}, {900, 528}}));
  EXPECT_EQ(shell.client_width, 900);
  EXPECT_EQ(shell.client_height, 528);
}

TEST(FixedText, AppendsAndFormatsUpToItsCapacityWithoutSplittingACharacter) {
  // Each case: what is appended to "ab" in a text of 8 bytes (room for 7), and what remains.
  const struct {
    std::string_view more;
    std::string_view expected;
  } appended[] = {
      {"cde", "abcde"},
      {"cdefgh", "abcdefg"},
      {"cdeあ", "abcde"},  // the three bytes of あ do not fit in two
      {"cdあ", "abcdあ"},  // they fit in three
      {"\xF0\x9F\x98\x80xyz", "ab\xF0\x9F\x98\x80x"},
      {"cde\xF0\x9F\x98\x80", "abcde"},
  };
  for (const auto& c : appended) {
    FixedText<8> text("ab");
    text.append(c.more);
    EXPECT_EQ(text.view(), c.expected) << c.more;
    text.append("z");
    EXPECT_LE(text.view().size(), 7u) << "a full text takes no more";
  }

  FixedText<8> number;
  number.append_format("%d", 123456789);
  EXPECT_EQ(number.view(), "1234567");
  FixedText<12> japanese("記");
  japanese.append_format("%s%d", "憶し", 5);  // 3 + 6 + 1 bytes fit in 11
  EXPECT_EQ(japanese.view(), "記憶し5");
  FixedText<8> cut("ab");
  cut.append_format("%sx", "記憶し");  // room for 7: "ab" and one character
  EXPECT_EQ(cut.view(), "ab記");
  cut.append_format("%d", 1);
  EXPECT_EQ(cut.view(), "ab記1");
}

}  // namespace
}  // namespace sorami
