// The window under a point, read from trees that a headless sway 1.7 gave (get_tree): two
// tiled windows under two floating ones, the later over the earlier; the right one
// fullscreen; two tabs on another workspace, shown instead, the second in front.
#include "platform/wayland/sway_tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace sorami::wayland {
namespace {

std::string tree(const char* name) {
  std::ifstream in(std::string(SWAY_TREES_DIR) + "/" + name);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr long kNobody = 1;  // a pid that owns none of the windows
constexpr std::uint64_t kLeft = 5, kRight = 6, kFloating = 7, kUpper = 8, kTab2 = 11, kDesktop = 0;
constexpr long kFloatingPid = 15271;

struct AtCase {
  const char* tree;
  long own_pid;
  int x, y;
  std::uint64_t window;
  const char* what;
};

TEST(SwayTree, TheWindowThatShowsAtAPoint) {
  const AtCase cases[] = {
      {"float.json", kNobody, 50, 50, kLeft, "tiled, left"},
      {"float.json", kNobody, 700, 50, kRight, "tiled, right"},
      {"float.json", kNobody, 150, 120, kFloating, "the floating window over the tiled one"},
      {"float.json", kNobody, 250, 200, kUpper, "the later floating window over the earlier"},
      {"float.json", kNobody, 499, 349, kUpper, "its last pixel"},
      {"float.json", kNobody, 500, 350, kLeft, "just past it"},
      {"float.json", kFloatingPid, 150, 120, kLeft, "our own window is passed over"},
      {"float.json", kNobody, 1280, 100, kDesktop, "beyond the output"},
      {"fullscreen.json", kNobody, 50, 50, kRight, "the fullscreen window over the other"},
      {"fullscreen.json", kNobody, 150, 150, kRight, "and over the floating one"},
      {"tabbed.json", kNobody, 150, 150, kTab2, "the shown tab, not the hidden one before it"},
      {"tabbed.json", kNobody, 150, 10, kDesktop, "the tab bar is no window"},
  };
  for (const AtCase& c : cases) {
    EXPECT_EQ(window_at(shown_windows(tree(c.tree), c.own_pid), c.x, c.y), c.window) << c.what;
  }
}

TEST(SwayTree, ATreeThatCannotBeReadShowsNoWindow) {
  for (const char* text : {"", "{", "[1, 2]", R"({"nodes": 3})", R"({"nodes": [1]})"}) {
    EXPECT_EQ(window_at(shown_windows(text, kNobody), 150, 150), kDesktop) << text;
  }
}

}  // namespace
}  // namespace sorami::wayland
