// Which route this Wayland compositor grants the replay's pointer, chosen once at start-up,
// after the application exists (the D-Bus routes need its event loop):
// - wlroots (sway and others): the virtual pointer;
// - KWin: its fake input, granted to the installed program that its desktop file names;
// - GNOME: a RemoteDesktop session of mutter's through the desktop portal, with its consent
//   dialog, or, with SORAMI_REMOTE_DESKTOP=mutter, through mutter's own interface (headless
//   tests, where no dialog can be answered).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/desktop_input.h"
#include "platform/wayland/pointer_injector.h"

namespace sorami::wayland {
class Connections;
}

namespace sorami::qt {

enum class InjectionRoute {
  None,
  VirtualPointer,
  KwinFakeInput,
  PortalRemoteDesktop,
  MutterRemoteDesktop
};

// What asks for a route besides the compositor's globals.
struct InjectionRequest {
  std::optional<std::string> remote_desktop;  // SORAMI_REMOTE_DESKTOP: "mutter" or "portal"
  std::filesystem::path token_file;           // the portal's restore token, in the settings folder
};

inline constexpr const char* kRemoteDesktopVariable = "SORAMI_REMOTE_DESKTOP";
inline constexpr const char* kRestoreTokenFile = "remote-desktop.token";

struct WaylandInjection {
  std::unique_ptr<wayland::PointerInjector> injector;  // null: nothing can move the pointer
  InjectionRoute route = InjectionRoute::None;
  // What the start-up line adds: why nothing injects, or nothing.
  DesktopInput::Missing missing;
};

WaylandInjection choose_wayland_injection(wayland::Connections& connections,
                                          const InjectionRequest& request);

// The request as this process has it: the variable, and the token in the working directory,
// which is the settings folder.
InjectionRequest injection_request();

}  // namespace sorami::qt
