/*
 * Chooses the means by which the pointer is moved: the first that is offered wins, in the order
 * virtual pointer, KWin's fake input, remote desktop. injection_request() gathers the settings,
 * which matter only to the last of these. The result carries either an injector with its route or
 * the explanation of why there is none.
 */
#include "platform/qt/injection_wayland.h"

#include <cstdlib>
#include <utility>

#include "platform/qt/remote_desktop.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/kwin_fake_input.h"
#include "platform/wayland/virtual_pointer.h"

namespace sorami::qt {
namespace {

// The reason is set between a colon and a full stop, so callers pass it without its own closing
// stop.
DesktopInput::Missing nothing_injects(const std::string& why) {
  return {" The draw-out cannot move the pointer: " + why + ".",
          {{"ポインターを動かせないため、描き出しできません。",
            "The pointer cannot be moved, so nothing can be drawn out."}}};
}

}  // namespace

InjectionRequest injection_request() {
  // A variable set to an empty string counts as unset.
  InjectionRequest request;
  // NOLINTNEXTLINE(concurrency-mt-unsafe): read at start-up, before the threads
  if (const char* value = std::getenv(kRemoteDesktopVariable); value && *value) {
    request.remote_desktop = value;
  }
  request.token_file = kRestoreTokenFile;
  return request;
}

WaylandInjection choose_wayland_injection(wayland::Connections& connections,
                                          const InjectionRequest& request) {
  WaylandInjection chosen;
  auto pointers = std::make_unique<wayland::VirtualPointers>(connections);
  if (pointers->offered()) {
    chosen.injector = std::move(pointers);
    chosen.route = InjectionRoute::VirtualPointer;
    return chosen;
  }
  auto fake_input = std::make_unique<wayland::KwinFakeInputs>(connections);
  if (fake_input->offered()) {
    chosen.injector = std::move(fake_input);
    chosen.route = InjectionRoute::KwinFakeInput;
    return chosen;
  }
  std::string why;
  // Only the exact word "mutter" goes round the portal; "portal", any other value and no value all
  // take the next branch.
  if (request.remote_desktop == "mutter") {
    chosen.injector = RemoteDesktop::start_mutter(why);
    chosen.route = InjectionRoute::MutterRemoteDesktop;
  } else if (RemoteDesktop::portal_offered()) {
    chosen.injector = RemoteDesktop::start_portal(request.token_file, why);
    chosen.route = InjectionRoute::PortalRemoteDesktop;
  } else {
    // This thread may have no connection, in which case the general reason is given.
    const wayland::Connection* connection = connections.for_this_thread();
    why = connection && connection->globals().kwin
              ? "KWin gives its fake input only to the installed program its desktop file names "
                "(X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input), and no desktop portal "
                "offers a remote desktop"
              : "the compositor offers no virtual pointer, no fake input and no remote desktop";
  }
  // The remote desktop branches name their route before knowing whether the start succeeded, so a
  // null injector resets it to None here.
  if (!chosen.injector) {
    chosen.route = InjectionRoute::None;
    chosen.missing = nothing_injects(why);
  }
  return chosen;
}

}  // namespace sorami::qt
