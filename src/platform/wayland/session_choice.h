// Which window system the Linux desktop stands on, chosen once at start-up from the session's
// environment.
#pragma once

#include <optional>
#include <string>

namespace sorami::wayland {

enum class WindowSystem { X11, Wayland };

// The variables that decide, as the environment has them (nothing when unset).
struct SessionVariables {
  std::optional<std::string> wayland_display;  // WAYLAND_DISPLAY
  std::optional<std::string> session_type;     // XDG_SESSION_TYPE
  std::optional<std::string> forced;           // SORAMI_WINDOW_SYSTEM: "x11" or "wayland"
};

inline constexpr const char* kForceVariable = "SORAMI_WINDOW_SYSTEM";

// Wayland when the session is one (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland), even
// though XWayland sets DISPLAY there too: under XWayland the replay would reach only X
// programs. SORAMI_WINDOW_SYSTEM=x11 keeps X11 (XWayland) all the same, =wayland asks for Wayland.
WindowSystem choose_window_system(const SessionVariables& session);

// The variables as this process has them.
SessionVariables session_variables();

}  // namespace sorami::wayland
