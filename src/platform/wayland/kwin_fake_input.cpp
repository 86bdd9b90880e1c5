#include "platform/wayland/kwin_fake_input.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>

#include "fake-input-client-protocol.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/virtual_pointer.h"

namespace sorami::wayland {

KwinFakeInputs::Device* KwinFakeInputs::for_this_thread() {
  const std::thread::id me = std::this_thread::get_id();
  const std::lock_guard hold(mutex_);
  for (Device& device : devices_) {
    if (device.thread == me)
      return device.connection && !device.connection->lost() ? &device : nullptr;
  }
  Device device{me, connections_.for_this_thread(), {}};
  if (device.connection && device.connection->globals().fake_input) {
    device.layout = output_layout(connections_);
    // KWin may show the user who asks and why before it lets the events through.
    org_kde_kwin_fake_input_authenticate(device.connection->globals().fake_input, "Sorami",
                                         "replays a line drawing into the window under it");
    if (!device.connection->round_trip()) device.connection = nullptr;
  } else {
    device.connection = nullptr;
  }
  devices_.push_back(device);
  return devices_.back().connection ? &devices_.back() : nullptr;
}

bool KwinFakeInputs::offered() {
  Connection* connection = connections_.for_this_thread();
  return connection && connection->globals().fake_input;
}

void KwinFakeInputs::move(int x, int y) {
  Device* device = for_this_thread();
  if (!device) return;
  const LayoutArea& area = device->layout;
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
