// The menu's check marks: one choice checked, the guards, and only items the menu bar has.
#include "commands/menu_marks.h"

#include <gtest/gtest.h>

#include "commands/menu_bar.h"
#include "platform/fake/fake_platform.h"

namespace sorami {
namespace {

struct MenuMarksTest : ::testing::Test {
  FakePlatform fake;
};

TEST_F(MenuMarksTest, MenuChoiceMarksOneItemAndClearsTheOthers) {
  check_menu_choice(fake, 3, 6, popup::kSpeed);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fake.menu_mark({6, i}), i == 3 ? MenuMark::Checked : MenuMark::Plain);
  }
  EXPECT_EQ(fake.menu_mark({6, 6}), MenuMark::Untouched) << "the debug speed stays disabled";
  EXPECT_EQ(fake.menu_bar_redraws(), 1);

  check_menu_choice(fake, 6, 6, popup::kSpeed);  // count itself: all plain
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fake.menu_mark({6, i}), MenuMark::Plain);
}

TEST_F(MenuMarksTest, MenuMarkGuardsIgnoreOtherPopupsAndChoices) {
  check_menu_choice(fake, 0, 6, 1);
  check_menu_choice(fake, 0, 6, 9);
  check_menu_choice(fake, -1, 6, 3);
  check_menu_choice(fake, 7, 6, 3);
  check_submenu_choice(fake, 0, 4, 5, 0);
  check_submenu_choice(fake, 5, 4, 2, 0);
  EXPECT_TRUE(fake.menu_mark_log().empty());
  EXPECT_EQ(fake.menu_bar_redraws(), 0);
  // File > memory save (popup 0, inner 6) is within the submenu guard.
  check_submenu_choice(fake, 1, 4, 0, 6);
  EXPECT_EQ(fake.menu_mark({0, 6, 1}), MenuMark::Checked);
}

TEST_F(MenuMarksTest, AMarkOnlyTouchesItemsTheMenuBarHas) {
  check_menu_choice(fake, 0, 20, popup::kSubdivide);
  EXPECT_EQ(fake.menu_mark_log().size(), 2u);
  check_submenu_item(fake, true, popup::kLayer, popup::kLayerShowHide, 40, true);
  EXPECT_EQ(fake.menu_mark_log().size(), 2u);
}

}  // namespace
}  // namespace sorami
