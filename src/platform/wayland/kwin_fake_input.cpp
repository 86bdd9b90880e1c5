/*
 * Moves the pointer and works the left button through KWin's fake input global. Both actions take
 * their Device from for_this_thread(), which authenticates on that thread's connection and notes
 * the output layout, and they do nothing when it gives null.
 */
#include "platform/wayland/kwin_fake_input.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>

#include "fake-input-client-protocol.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/virtual_pointer.h"

namespace sorami::wayland {

KwinFakeInputs::Device* KwinFakeInputs::for_this_thread() {
  Device& device = devices_.mine([&] {
    Device made;
    made.connection = connections_.for_this_thread();
    // A null connection marks a thread without fake input, whether the global is absent or the
    // round trip after authenticating failed. The check of lost() at the end catches a connection
    // that broke later.
    if (!made.connection || !made.connection->globals().fake_input) {
      made.connection = nullptr;
      return made;
    }
    made.layout = output_layout(connections_);
    // KWin may show the user who asks and why before it lets the events through.
    org_kde_kwin_fake_input_authenticate(made.connection->globals().fake_input, "Sorami",
                                         "replays a line drawing into the window under it");
    if (!made.connection->round_trip()) made.connection = nullptr;
    return made;
  });
  return device.connection && !device.connection->lost() ? &device : nullptr;
}

// Looks only for the global and does not authenticate, so asking sends KWin no request for
// permission.
bool KwinFakeInputs::offered() {
  Connection* connection = connections_.for_this_thread();
  return connection && connection->globals().fake_input;
}

void KwinFakeInputs::move(int x, int y) {
  Device* device = for_this_thread();
  if (!device) return;
  const LayoutArea& area = device->layout;
  // Keeps the coordinate on the layout's pixels: with origin 0 and extent 1920, 2000 becomes 1919.
  // Without an extent the value passes unchanged, since std::clamp needs a lower bound no greater
  // than its upper one.
  const auto inside = [](int v, int origin, int extent) {
    return extent > 0 ? std::clamp(v, origin, origin + extent - 1) : v;
  };
  org_kde_kwin_fake_input_pointer_motion_absolute(
      device->connection->globals().fake_input, wl_fixed_from_int(inside(x, area.x, area.width)),
      wl_fixed_from_int(inside(y, area.y, area.height)));
  device->connection->flush();
  device->connection->drain();
}

void KwinFakeInputs::set_left_button(bool down) {
  Device* device = for_this_thread();
  if (!device) return;
  org_kde_kwin_fake_input_button(
      device->connection->globals().fake_input, BTN_LEFT,
      down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  device->connection->flush();
}

}  // namespace sorami::wayland
