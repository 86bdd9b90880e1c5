// The virtual-key <-> X keycode table, from made-up US and Japanese keymaps and from the X
// server's own.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <vector>

#include "platform/qt/key_state_x11.h"
#include "platform/qt/keymap_x11.h"
#include "x_client.h"

namespace sorami::qt {
namespace {

// Looks for one keycode among those a virtual key maps to. A code such as 0x10 has several
// keycodes, so callers ask for membership and leave the others unchecked.
bool has(const Keycodes& keycodes, int keycode) {
  return std::find(keycodes.begin(), keycodes.end(), keycode) != keycodes.end();
}

// Copies the keycodes into a vector so that a test can compare the whole set, its size and order
// included.
std::vector<int> list(const Keycodes& keycodes) {
  return {keycodes.begin(), keycodes.end()};
}

// Keycodes as evdev numbers them; symbols as the us and jp layouts give them.
const KeycodeSymbols kUsKeys[] = {
    {49, XK_grave, XK_asciitilde},
    {47, XK_semicolon, XK_colon},
    {48, XK_apostrophe, XK_quotedbl},
    {51, XK_backslash, XK_bar},
    {94, XK_less, XK_greater},
    {21, XK_equal, XK_plus},
    {56, XK_b, XK_B},
    {10, XK_1, XK_exclam},
    {76, XK_F10, 0},
    {50, XK_Shift_L, 0},
    {62, XK_Shift_R, 0},
    {37, XK_Control_L, 0},
    {105, XK_Control_R, 0},
    {64, XK_Alt_L, XK_Meta_L},
    {108, XK_Alt_R, XK_Meta_R},
    {90, XK_KP_Insert, XK_KP_0},
    {87, XK_KP_End, XK_KP_1},
    {86, XK_KP_Add, XK_KP_Add},
    {104, XK_KP_Enter, 0},
    {36, XK_Return, 0},
    {118, XK_Insert, 0},
};

// Keycodes 132 and 97 both give a backslash unshifted, so the shifted symbol, bar or underscore,
// has to tell them apart.
const KeycodeSymbols kJapaneseKeys[] = {
    {34, XK_at, XK_grave},          {47, XK_semicolon, XK_plus},
    {48, XK_colon, XK_asterisk},    {21, XK_asciicircum, XK_asciitilde},
    {132, XK_backslash, XK_bar},    {97, XK_backslash, XK_underscore},
    {20, XK_minus, XK_equal},       {49, XK_Zenkaku_Hankaku, XK_Kanji},
    {100, XK_Henkan_Mode, 0},       {102, XK_Muhenkan, 0},
    {101, XK_Hiragana_Katakana, 0},
};

struct KeycodeCase {
  int keycode;
  int virtual_key;
};

// The keypad rows need both symbols of a key: keycode 90 is KP_Insert unshifted and KP_0 shifted,
// and must come out as 0x60, while the separate Insert key, 118, gives 0x2D.
TEST(Keymap, UsLayoutFollowsWindowsTables) {
  const Keymap keymap(kUsKeys);
  const KeycodeCase cases[] = {
      {49, 0xC0},  {47, 0xBA}, {48, 0xDE}, {51, 0xDC}, {94, 0xE2},  {21, 0xBB},  {56, 'B'},
      {10, '1'},   {76, 0x79}, {50, 0x10}, {62, 0x10}, {37, 0x11},  {105, 0x11}, {64, 0x12},
      {108, 0x12}, {90, 0x60}, {87, 0x61}, {86, 0x6B}, {104, 0x0D}, {36, 0x0D},  {118, 0x2D},
  };
  for (const KeycodeCase& c : cases) {
    EXPECT_EQ(keymap.virtual_key(c.keycode), c.virtual_key) << "keycode " << c.keycode;
    // The reverse lookup must lead back to the same key. Several keys share a code here, 104 and
    // 36 both being 0x0D, hence a search and not an equality.
    EXPECT_TRUE(has(keymap.keycodes(c.virtual_key), c.keycode)) << "keycode " << c.keycode;
  }
}

// The symbols decide the code, not the keycode: 47 is 0xBA with the US pair ";:" but 0xBB with the
// Japanese ";+", and 49 changes from 0xC0 to 0xF3.
TEST(Keymap, JapaneseLayoutFollowsWindowsTables) {
  const Keymap keymap(kJapaneseKeys);
  const KeycodeCase cases[] = {
      {34, 0xC0},   // "@", where the US layout has "`": 192 either way
      {47, 0xBB},   // ";+"
      {48, 0xBA},   // ":*"
      {21, 0xDE},   // "^~"
      {132, 0xDC},  // the yen key "\|"
      {97, 0xE2},   // the ro key "\_"
      {20, 0xBD},   // "-="
      {49, 0xF3},  {100, 0x1C}, {102, 0x1D}, {101, 0xF2},
  };
  for (const KeycodeCase& c : cases) {
    EXPECT_EQ(keymap.virtual_key(c.keycode), c.virtual_key) << "keycode " << c.keycode;
  }
}

TEST(Keymap, ModifiersMatchBothKeysAndEachSideHasItsOwnCode) {
  const Keymap keymap(kUsKeys);
  // A general code lists the left key before the right one, and the comparison depends on that
  // order.
  EXPECT_EQ(list(keymap.keycodes(0x10)), (std::vector<int>{50, 62}));
  EXPECT_EQ(list(keymap.keycodes(0x11)), (std::vector<int>{37, 105}));
  EXPECT_EQ(list(keymap.keycodes(0x12)), (std::vector<int>{64, 108}));
  // The sided codes exist in this direction alone: 0xA1 finds keycode 62, yet looking up keycode
  // 62 gives the general 0x10.
  EXPECT_EQ(list(keymap.keycodes(0xA0)), (std::vector<int>{50}));
  EXPECT_EQ(list(keymap.keycodes(0xA1)), (std::vector<int>{62}));
  EXPECT_EQ(list(keymap.keycodes(0xA5)), (std::vector<int>{108}));
  // 0x07 is within range but no key has it; -1 and 256 lie just outside 0 to 255. An empty result
  // is required for each, so a caller may pass a number it has not checked.
  EXPECT_TRUE(keymap.keycodes(0x07).empty());
  EXPECT_TRUE(keymap.keycodes(-1).empty());
  EXPECT_TRUE(keymap.keycodes(256).empty());
}

TEST(Keymap, TheServersKeymapHasGraveAt192AndTheKeypadApart) {
  test::XClient x;
  const auto keys = read_keyboard_mapping(x.display());
  // With no keys read, the lookups below would fail one by one without showing the cause, so the
  // test stops here.
  ASSERT_FALSE(keys.empty());
  const Keymap keymap(keys);
  EXPECT_TRUE(has(keymap.keycodes(0xC0), x.keycode(XK_grave)));
  EXPECT_TRUE(has(keymap.keycodes(0x60), x.keycode(XK_KP_0)));
  // The keypad's zero must not count as the digit key, or holding one would read as holding the
  // other.
  EXPECT_FALSE(has(keymap.keycodes('0'), x.keycode(XK_KP_0)));
  EXPECT_TRUE(has(keymap.keycodes(0x6B), x.keycode(XK_KP_Add)));
  EXPECT_TRUE(has(keymap.keycodes('B'), x.keycode(XK_b)));
  EXPECT_TRUE(has(keymap.keycodes(0x10), x.keycode(XK_Shift_L)));
  EXPECT_TRUE(has(keymap.keycodes(0x10), x.keycode(XK_Shift_R)));
}

}  // namespace
}  // namespace sorami::qt
