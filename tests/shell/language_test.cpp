// The window's language: the desktop's unless system.ini chooses one, and every text the window
// shows follows it, while the Japanese stays word for word the program's own.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app_driver.h"
#include "commands/menu_bar.h"
#include "shell/app.h"
#include "shell/key_list.h"

namespace sorami {
namespace {

struct LanguageTest : ::testing::Test {
  InFreshFolder folder{"sorami_language"};
  FakePlatform fake;

  // Starts the program on that desktop, runs the scenario and gives the menu bar it was made with.
  std::span<const MenuItem> started(Language desktop,
                                    const std::function<void(App&)>& scenario = {}) {
    AppOptions options;
    options.monitor_thread = false;
    options.desktop_language = desktop;
    App app(fake, std::move(options));
    fake.on_event_loop([&] {
      if (scenario) scenario(app);
      fake.destroy_main_window();
    });
    EXPECT_EQ(app.run(), 0);
    return fake.created_window()->menu_bar;
  }
};

struct ChoiceCase {
  Language desktop;
  std::optional<std::string> gengo;  // the line of system.ini, if any
  Language shown;
};

TEST_F(LanguageTest, TheDesktopChoosesUnlessSystemIniDoes) {
  const ChoiceCase cases[] = {
      {Language::Japanese, std::nullopt, Language::Japanese},
      {Language::English, std::nullopt, Language::English},
      {Language::English, "GENGO=0", Language::English},  // 0 follows the desktop
      {Language::English, "GENGO=1", Language::Japanese},
      {Language::Japanese, "GENGO=2", Language::English},
      {Language::Japanese, "GENGO=7", Language::Japanese},  // an unknown choice follows too
  };
  for (const ChoiceCase& c : cases) {
    std::filesystem::remove(folder.folder() / "system.ini");
    if (c.gengo) folder.write("system.ini", "[language]\r\n" + *c.gengo + "\r\n");
    const std::span<const MenuItem> bar = started(c.desktop);
    EXPECT_EQ(bar[popup::kFile].text, c.shown == Language::English ? "&File" : "ﾌｧｲﾙ(&F)")
        << c.gengo.value_or("no key");
  }
}

// What the user reads first: the menus, a dialog's caption and a message under the canvas.
TEST_F(LanguageTest, AnEnglishDesktopGetsEnglishMenusBoxesAndNotes) {
  std::string note;
  fake.name_layout_key(0xc0, "grave");  // undo's key, as X names it
  const std::span<const MenuItem> bar = started(Language::English, [&](App& app) {
    command(fake, cmd::kKeyList);
    command(fake, cmd::kOpenSample);  // no sample here: said under the canvas
    note = app.model().shell.note.view();
  });
  EXPECT_EQ(bar[popup::kHelp].text, "&Help");
  EXPECT_EQ(bar[popup::kSubdivide].items[1].text, "On (takes a sickeningly long time)");
  ASSERT_FALSE(fake.message_boxes().empty());
  EXPECT_EQ(fake.message_boxes().front().caption, "Keys");
  const std::string keys = fake.message_boxes().front().text;
  EXPECT_TRUE(keys.starts_with("Keys: the built-in defaults (there is no key.ini)\n")) << keys;
  EXPECT_NE(keys.find("\nDraw out at the same place:  Ctrl+Pause\n"), std::string::npos) << keys;
  EXPECT_NE(keys.find("\nUndo: grave\n"), std::string::npos) << keys;
  EXPECT_EQ(note, "The sample drawing cannot be found");
}

// The Japanese texts are the program's own, byte for byte.
TEST_F(LanguageTest, TheJapaneseMenusAreTheProgramsOwnTexts) {
  const std::span<const MenuItem> bar = started(Language::Japanese);
  const std::string_view tops[] = {"ﾌｧｲﾙ(&F)", "マウス機能", "レイヤー", "消しゴム", "塗り潰し",
                                   "回転角度", "はやさ",     "ぶんかい", "ﾍﾙﾌﾟ(&H)"};
  ASSERT_EQ(bar.size(), std::size(tops));
  for (std::size_t i = 0; i < bar.size(); ++i) EXPECT_EQ(bar[i].text, tops[i]);
  EXPECT_EQ(bar[popup::kFile].items[4].text, "メモリロード（上書き）");
  EXPECT_EQ(bar[popup::kFile].items[8].text, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)");
  EXPECT_EQ(bar[popup::kSpeed].items[0].text, "200fps（絵崩れるかも）");
  EXPECT_EQ(bar[popup::kHelp].items[0].text, "ﾊﾞｰｼﾞｮﾝ情報(&A) ...");
}

}  // namespace
}  // namespace sorami
