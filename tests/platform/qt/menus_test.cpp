// The menu bar built from the shell's real table: texts, separators, nested popups, the
// disabled debug speed, and check marks that only the shell places.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <vector>

#include "commands/menu_bar.h"
#include "qt_test_support.h"

namespace sorami::test {
namespace {

using MenuBar = WindowTest;

// Separators are written as "---" so that a comparison checks their positions along with the
// texts.
QStringList texts(const QList<QAction*>& actions) {
  QStringList result;
  for (const QAction* action : actions) {
    result.push_back(action->isSeparator() ? QStringLiteral("---") : action->text());
  }
  return result;
}

// Each number in the path is a position in one menu, from the bar downwards, and separators count.
// In the file menu {0, 6} is the memory save popup, because the separator at 3 takes up a place.
QAction* at(qt::MainWindow& window, std::vector<int> path) {
  return window.menus().action_at(path);
}

TEST_F(MenuBar, TopLevelPopupsKeepTheirTextsAndMnemonics) {
  const QStringList expected = {"ﾌｧｲﾙ(&F)", "マウス機能", "レイヤー", "消しゴム", "塗り潰し",
                                "回転角度", "はやさ",     "ぶんかい", "ﾍﾙﾌﾟ(&H)"};
  EXPECT_EQ(texts(window().menuBar()->actions()), expected);
  // A native menu bar would be drawn outside the window by the desktop, so the bar must stay an
  // ordinary widget.
  EXPECT_FALSE(window().menuBar()->isNativeMenuBar());
}

TEST_F(MenuBar, PopupsKeepSeparatorsAndNestedPopupsAtTheirPositions) {
  const QStringList file = {"ファイル読み込み",
                            "追加読み込み",
                            "ファイル保存",
                            "---",
                            "メモリロード（上書き）",
                            "メモリ追加ロード",
                            "メモリセーブ",
                            "---",
                            "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)",
                            "---",
                            "画像から線画を作る",
                            "SVGを読み込む",
                            "SVGで書き出す",
                            "PNGで書き出す",
                            "---",
                            "サンプルを開く"};
  EXPECT_EQ(texts(window().menuBar()->actions()[0]->menu()->actions()), file);
  QAction* memory_save = at(window(), {0, 6});
  // The pointer is dereferenced next, so a wrong path has to stop the test here instead of
  // crashing it.
  ASSERT_NE(memory_save, nullptr);
  ASSERT_NE(memory_save->menu(), nullptr);
  EXPECT_EQ(texts(memory_save->menu()->actions()), (QStringList{"0", "1", "2", "3"}));
  EXPECT_EQ(at(window(), {2, 1, 4})->text(), "全表示");
  EXPECT_EQ(at(window(), {2, 0, 3})->text(), "レイヤー1");
  EXPECT_EQ(at(window(), {8, 0})->text(), "ﾊﾞｰｼﾞｮﾝ情報(&A) ...");
  EXPECT_EQ(at(window(), {8, 1})->text(), "キー一覧(&K) ...");
  // Three ways for a path to lead nowhere: one past the nine top-level entries, one past the last
  // speed, and a step down into an item that has no popup. Each gives null.
  EXPECT_EQ(at(window(), {9}), nullptr);
  EXPECT_EQ(at(window(), {6, 7}), nullptr);
  EXPECT_EQ(at(window(), {0, 0, 0}), nullptr);
}

TEST_F(MenuBar, TheDebugSpeedIsShownButCannotBeChosen) {
  QAction* debug = at(window(), {6, 6});
  EXPECT_EQ(debug->text(), "1fps(debug)");
  EXPECT_FALSE(debug->isEnabled());
  EXPECT_TRUE(at(window(), {6, 5})->isEnabled());
  // Qt ignores a trigger on a disabled action, so no command may reach the sink.
  debug->trigger();
  EXPECT_TRUE(received(MessageKind::Command).empty());
}

TEST_F(MenuBar, ChoosingAnItemDeliversItsCommand) {
  at(window(), {3, 2})->trigger();
  at(window(), {2, 1, 3})->trigger();
  const auto commands = received(MessageKind::Command);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].command, cmd::kEraserSizes[2]);
  // The layers start at position 3 of this popup, so position 3 stands for layer index 0. In the
  // eraser menu above, position and index are the same.
  EXPECT_EQ(commands[1].command, cmd::kToggleLayer[0]);
}

TEST_F(MenuBar, CheckMarksAreSetByPathAndASetEnablesTheItem) {
  const int speed_30[] = {6, 3};
  const int layer_1[] = {2, 0, 3};
  const int debug_speed[] = {6, 6};
  // The shell names an item by its path, the same positions that the lookup in this test uses.
  platform.set_menu_item_checked(speed_30, true);
  platform.set_menu_item_checked(layer_1, true);
  platform.redraw_menu_bar();
  EXPECT_TRUE(at(window(), {6, 3})->isChecked());
  EXPECT_TRUE(at(window(), {2, 0, 3})->isChecked());
  // The neighbour has to stay unmarked: the items do not act as a radio group, and the shell
  // clears the old mark itself.
  EXPECT_FALSE(at(window(), {2, 0, 2})->isChecked());
  platform.set_menu_item_checked(speed_30, false);
  EXPECT_FALSE(at(window(), {6, 3})->isChecked());
  EXPECT_FALSE(at(window(), {6, 3})->isCheckable()) << "plain, as a Windows item without mark";
  // Even clearing a mark enables the item. The debug speed starts disabled, so the shell must not
  // touch its mark if it is to stay that way.
  platform.set_menu_item_checked(debug_speed, false);
  EXPECT_TRUE(at(window(), {6, 6})->isEnabled());
  const int nowhere[] = {6, 9};
  platform.set_menu_item_checked(nowhere, true);  // changes nothing, does not crash
}

// QMenu sets what follows a tab apart as the shortcut; a new one replaces the old.
TEST_F(MenuBar, AShortcutFollowsTheTextAfterATab) {
  const int box[] = {1, 2};
  // The shortcut is display text joined to the label by a tab.
  platform.set_menu_item_shortcut(box, "R");
  EXPECT_EQ(at(window(), {1, 2})->text(), "箱\tR");
  platform.set_menu_item_shortcut(box, "Ctrl+Shift+B");
  // The old shortcut has to be cut off at the tab first, or the text would grow to two shortcuts.
  EXPECT_EQ(at(window(), {1, 2})->text(), "箱\tCtrl+Shift+B");
  // An empty shortcut takes the tab away as well, leaving the bare label.
  platform.set_menu_item_shortcut(box, "");
  EXPECT_EQ(at(window(), {1, 2})->text(), "箱");
  const int popup[] = {0, 4};
  platform.set_menu_item_shortcut(popup, "X");
  EXPECT_EQ(at(window(), {0, 4})->text(), "メモリロード（上書き）") << "a popup has none";
}

// Qt toggles a checkable item as the user picks it; the shell's mark is back before the
// command reaches it, and a plain item never gains a mark.
TEST_F(MenuBar, OnlyTheShellPlacesCheckMarks) {
  const int eraser_17[] = {3, 2};
  platform.set_menu_item_checked(eraser_17, true);
  std::vector<bool> checked_during;
  // Looks at both marks while the command is being delivered. Checking after the trigger alone
  // would miss a mark that was wrong for the shell's handler and put right later.
  sink.during = [&](const Message& message) {
    if (message.kind == MessageKind::Command) {
      checked_during.push_back(at(window(), {3, 2})->isChecked());
      checked_during.push_back(at(window(), {3, 3})->isChecked());
    }
  };
  at(window(), {3, 2})->trigger();
  at(window(), {3, 3})->trigger();
  // Two readings for each trigger, the marked item first. Left to Qt, picking the marked item
  // would have cleared it and the first value would be false.
  EXPECT_EQ(checked_during, (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(at(window(), {3, 2})->isChecked());
  EXPECT_FALSE(at(window(), {3, 3})->isChecked());
}

}  // namespace
}  // namespace sorami::test
