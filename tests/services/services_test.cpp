// The shared services: the beep file rule, the menu marks' guards, the layouts, the fixed texts.
#include "services/services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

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

TEST_F(ServicesTest, CheckpointRequestsCollapseIntoOne) {
  services.request_checkpoint();
  services.request_checkpoint();
  EXPECT_TRUE(shell.checkpoint_pending);
}

TEST_F(ServicesTest, TheWindowFitsTheLayoutInForce) {
  settings.canvas_width = 800;
  settings.canvas_height = 428;
  services.fit_canvas();
  shell.portrait_mode = true;
  services.fit_canvas();
  services.fit_landscape_canvas();
  EXPECT_EQ(fake.fitted_sizes(), (std::vector<Size>{{900, 528}, {900, 900}, {900, 528}}));
  EXPECT_EQ(shell.client_width, 900);
  EXPECT_EQ(shell.client_height, 528);
}

// The cuts below are what is tested: the optimiser's warning that printf's output is cut is
// expected here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

}  // namespace
}  // namespace sorami
