// The window system chosen at start-up from the session's variables.
#include "platform/wayland/session_choice.h"

#include <gtest/gtest.h>

namespace sorami::wayland {
namespace {

// One session and the window system it must give. The variables stand in the order
// WAYLAND_DISPLAY, session type, forced choice; nullopt means the variable is not set.
struct ChoiceCase {
  const char* what;
  SessionVariables session;
  WindowSystem chosen;
};

// The cases fix an order of precedence: a known forced value wins, then a non-empty
// WAYLAND_DISPLAY, then the session type, and X11 is left when none of them speaks for Wayland.
// Forced values are case-sensitive, so "X11" is ignored.
TEST(SessionChoice, AWaylandSessionIsWaylandEvenWithXWaylandUnlessX11IsForced) {
  const ChoiceCase cases[] = {
      {"a plain X session", {std::nullopt, "x11", std::nullopt}, WindowSystem::X11},
      {"nothing said", {}, WindowSystem::X11},
      {"WAYLAND_DISPLAY set", {"wayland-1", std::nullopt, std::nullopt}, WindowSystem::Wayland},
      {"WAYLAND_DISPLAY set in an x11-typed session",
       {"wayland-0", "x11", std::nullopt},
       WindowSystem::Wayland},
      {"WAYLAND_DISPLAY empty", {"", std::nullopt, std::nullopt}, WindowSystem::X11},
      {"the session type alone", {std::nullopt, "wayland", std::nullopt}, WindowSystem::Wayland},
      {"X11 forced in a Wayland session", {"wayland-1", "wayland", "x11"}, WindowSystem::X11},
      {"Wayland forced", {std::nullopt, "x11", "wayland"}, WindowSystem::Wayland},
      {"an unknown force is no force", {"wayland-1", std::nullopt, "X11"}, WindowSystem::Wayland},
  };
  for (const ChoiceCase& c : cases) {
    EXPECT_EQ(choose_window_system(c.session), c.chosen) << c.what;
  }
}

}  // namespace
}  // namespace sorami::wayland
