// The settings folder: found from the environment as each platform names it, made on first
// start with the installed beep, and entered before anything is read, so the whole program
// finds its files there while a drawing named on the command line is still found where the
// user named it.
#include "shell/settings_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app_driver.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_process_environment.h"
#include "shell/app.h"
#include "storage/drawing_files.h"
#include "storage/utf8_path.h"

namespace sorami {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary so the bytes compare exactly. A missing file gives an empty string,
// since the unopened stream is at its end at once, so a match with non-empty text also shows that
// the file exists.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One environment and the folder it must give. A null variable is left unset while "" is set to
// empty, and the cases need both.
struct FolderCase {
  const char* what;
  const FolderConvention* convention;
  const char* xdg_config_home;  // nullptr: unset
  const char* appdata;
  const char* home;
  std::optional<fs::path> expected;
};

// An absolute XDG_CONFIG_HOME wins; an empty or relative one is passed over for HOME/.config, and
// a relative HOME gives no folder, because a relative place would depend on where the program was
// started.
TEST(UserFolder, FollowsEachPlatformsPlaceForSettings) {
  const FolderCase cases[] = {
      {"XDG_CONFIG_HOME set", &kLinuxFolders, "/cfg", nullptr, "/home/u", "/cfg/sorami"},
      {"XDG_CONFIG_HOME unset", &kLinuxFolders, nullptr, nullptr, "/home/u",
       "/home/u/.config/sorami"},
      {"XDG_CONFIG_HOME empty", &kLinuxFolders, "", nullptr, "/home/u", "/home/u/.config/sorami"},
      {"XDG_CONFIG_HOME relative", &kLinuxFolders, "cfg", nullptr, "/home/u",
       "/home/u/.config/sorami"},
      {"neither nor HOME", &kLinuxFolders, nullptr, nullptr, nullptr, std::nullopt},
      {"relative HOME", &kLinuxFolders, nullptr, nullptr, "home", std::nullopt},
      {"APPDATA set", &kWindowsFolders, "/cfg", "/users/u/roaming", "/home/u",
       "/users/u/roaming/Sorami"},
      {"APPDATA unset: no HOME fallback", &kWindowsFolders, nullptr, nullptr, "/home/u",
       std::nullopt},
  };
  for (const FolderCase& c : cases) {
    FakeProcessEnvironment environment;
    // The test is on the pointer, not the text: "" is still set, which makes the empty case differ
    // from the unset one.
    if (c.xdg_config_home) environment.set_variable("XDG_CONFIG_HOME", c.xdg_config_home);
    if (c.appdata) environment.set_variable("APPDATA", c.appdata);
    if (c.home) environment.set_variable("HOME", c.home);
    EXPECT_EQ(user_folder(*c.convention, environment), c.expected) << c.what;
  }
}

// The Linux path climbs from the program's bin folder to its parent, so /usr/bin/sorami leads to
// /usr/share/sorami; the Windows path starts beside the executable. An unknown executable path
// gives an empty path, not a relative one.
TEST(UserFolder, TheInstalledBeepLiesInTheInstallationsSharedFiles) {
  FakeProcessEnvironment environment;
  environment.set_executable_path("/usr/bin/sorami");
  EXPECT_EQ(installed_beep(kLinuxFolders, environment), "/usr/share/sorami/wav/beep1.wav");
  environment.set_executable_path("/programs/Sorami/sorami.exe");
  EXPECT_EQ(installed_beep(kWindowsFolders, environment), "/programs/Sorami/wav/beep1.wav");
  environment.set_executable_path("");
  EXPECT_EQ(installed_beep(kLinuxFolders, environment), fs::path());
}

// The order of the members matters: beep and own are built from folder, so it must be declared
// first. Only the installed beep is written here; own does not exist yet, so each test begins as a
// first start.
struct PrepareTest : ::testing::Test {
  InFreshFolder folder{"sorami_settings_folder"};
  fs::path beep = folder.folder() / "share/wav/beep1.wav";
  fs::path own = folder.folder() / "config/sorami";
  PrepareTest() { folder.write("share/wav/beep1.wav", "RIFF installed"); }
};

TEST_F(PrepareTest, TheFirstStartMakesTheFolderWithTheInstalledBeep) {
  // An empty result means success; otherwise it holds the reason as text.
  EXPECT_EQ(prepare_user_folder(own, beep), std::nullopt);
  EXPECT_EQ(read_file(own / "wav/beep1.wav"), "RIFF installed");
  EXPECT_FALSE(fs::exists(own / "wav/beep1.wav.tmp"));
  EXPECT_FALSE(fs::exists(own / "system.ini")) << "the settings are written when changed";
}

TEST_F(PrepareTest, APlantedLinkAtTheTemporaryNameIsNeverWrittenThrough) {
  fs::create_directories(own / "wav");
  folder.write("victim", "precious");
  // If the copy opened this name and followed the link, "precious" would turn into the beep's
  // bytes.
  fs::create_symlink(folder.folder() / "victim", own / "wav/beep1.wav.tmp");
  EXPECT_EQ(prepare_user_folder(own, beep), std::nullopt);
  EXPECT_EQ(read_file(folder.folder() / "victim"), "precious");
  EXPECT_EQ(read_file(own / "wav/beep1.wav"), "RIFF installed");
  // read_file follows links, so the content check alone could not tell a real file from a link
  // moved to the final name.
  EXPECT_FALSE(fs::is_symlink(own / "wav/beep1.wav"));
}

TEST_F(PrepareTest, ALaterStartKeepsTheUsersOwnBeep) {
  ASSERT_EQ(prepare_user_folder(own, beep), std::nullopt);
  // The temporary stream closes at the end of this statement, so the new bytes are in the file
  // before the next call looks at it.
  std::ofstream(own / "wav/beep1.wav", std::ios::binary) << "RIFF mine";
  EXPECT_EQ(prepare_user_folder(own, beep), std::nullopt);
  EXPECT_EQ(read_file(own / "wav/beep1.wav"), "RIFF mine");
}

// A beep that is not there is no failure: wav is still made, only empty. The last call repeats
// this on an existing folder with the empty path that installed_beep gives for an unknown
// executable.
TEST_F(PrepareTest, WithoutAnInstalledBeepTheFolderIsMadeSilent) {
  EXPECT_EQ(prepare_user_folder(own, folder.folder() / "nowhere/beep1.wav"), std::nullopt);
  EXPECT_TRUE(fs::is_directory(own / "wav"));
  EXPECT_FALSE(fs::exists(own / "wav/beep1.wav"));
  EXPECT_EQ(prepare_user_folder(own, fs::path()), std::nullopt);
}

TEST_F(PrepareTest, AFileInTheFolderPlaceIsReported) {
  folder.write("config/sorami", "not a folder");
  const auto reason = prepare_user_folder(own, beep);
  ASSERT_TRUE(reason.has_value());
  EXPECT_NE(reason->find("config/sorami"), std::string::npos) << *reason;
  // Now the settings folder itself can exist, and it is wav inside it that is taken by a file, so
  // the failure comes one level deeper.
  const auto wav_taken = own.parent_path() / "other";
  folder.write("config/other/wav", "not a folder");
  EXPECT_TRUE(prepare_user_folder(wav_taken, beep).has_value());
}

// Runs the whole way: the environment gives the folder, entering it changes the current folder and
// rewrites the drawing's name, and the App then reads both from there.
TEST(EnterUserFolder, TheProgramReadsItsSettingsThereAndTheDrawingFromWhereItWasNamed) {
  InFreshFolder folder{"sorami_enter_user_folder"};
  folder.write("install/share/sorami/wav/beep1.wav", std::string(64, 'w'));
  folder.write("config/sorami/system.ini", "[field]\r\nX=1024\r\nY=600\r\n");
  fs::create_directories(folder.folder() / "work");
  auto points = std::make_unique<PointList>();
  points->records[0] = {1, 10, 20};
  points->records[1] = {0, 40, 20};
  points->count = 2;
  {
    // The enclosing block closes the stream, so the drawing is complete on disk before the program
    // loads it.
    std::ofstream out(folder.folder() / "work/start.dat", std::ios::binary);
    write_single_layer_file(out, {58, 58}, *points);
  }
  // The relative name start.dat has its meaning here, so it must be made absolute before the
  // current folder changes.
  fs::current_path(folder.folder() / "work");

  FakeProcessEnvironment environment;
  environment.set_variable("XDG_CONFIG_HOME", folder.folder() / "config");
  environment.set_executable_path(folder.folder() / "install/bin/sorami");
  std::string drawing = "start.dat";
  ASSERT_EQ(enter_user_folder(kLinuxFolders, environment, drawing), std::nullopt);
  EXPECT_EQ(fs::current_path(), folder.folder() / "config/sorami");
  EXPECT_EQ(drawing, utf8_of(folder.folder() / "work/start.dat"));

  FakePlatform fake;
  AppOptions options;
  options.monitor_thread = false;
  options.initial_drawing = drawing;
  App app(fake, std::move(options));
  fake.on_event_loop([&] {
    // X=1024 and Y=600 come out 100 larger each way, as 1124 by 700.
    EXPECT_EQ(fake.client_size(), (Size{1124, 700})) << "system.ini of the user folder";
    EXPECT_EQ(app.model().document.work_buffer.count, 2) << "the drawing named on the command line";
    fake.destroy_main_window();
  });
  EXPECT_EQ(app.run(), 0);
  // The relative path works because the current folder is still the user's, and the beep was
  // copied there on entering.
  EXPECT_EQ(read_file("wav/beep1.wav"), std::string(64, 'w'));
}

// With no variable set there is no folder to enter. The reason must name the variable a user can
// set, and both the current folder and the drawing's name must stay as they were.
TEST(EnterUserFolder, NoPlaceForTheFolderIsReportedAndNothingMoves) {
  InFreshFolder folder{"sorami_enter_user_folder"};
  FakeProcessEnvironment environment;
  std::string drawing = "start.dat";
  const auto reason = enter_user_folder(kLinuxFolders, environment, drawing);
  ASSERT_TRUE(reason.has_value());
  EXPECT_NE(reason->find("XDG_CONFIG_HOME"), std::string::npos) << *reason;
  EXPECT_EQ(fs::current_path(), folder.folder());
  EXPECT_EQ(drawing, "start.dat");
}

}  // namespace
}  // namespace sorami
