/*
 * Reads three environment variables and picks the window system from them; the choice itself is a
 * pure function of the struct.
 */
#include "platform/wayland/session_choice.h"

#include <cstdlib>

namespace sorami::wayland {
namespace {

// A variable set to nothing yields an empty string, not nullopt.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read before threads
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace

WindowSystem choose_window_system(const SessionVariables& session) {
  // A forced value other than these two falls through to the session's own variables.
  if (session.forced == "x11") return WindowSystem::X11;
  if (session.forced == "wayland") return WindowSystem::Wayland;
  const bool wayland_display = session.wayland_display && !session.wayland_display->empty();
  return wayland_display || session.session_type == "wayland" ? WindowSystem::Wayland
                                                              : WindowSystem::X11;
}

SessionVariables session_variables() {
  return {variable("WAYLAND_DISPLAY"), variable("XDG_SESSION_TYPE"), variable(kForceVariable)};
}

}  // namespace sorami::wayland
