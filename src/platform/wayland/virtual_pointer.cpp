#include "platform/wayland/virtual_pointer.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>
#include <ctime>

#include "platform/wayland/connection.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace sorami::wayland {
namespace {

// The events' time stamps: milliseconds of the monotonic clock, as the compositor's own.
std::uint32_t event_time_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u);
}

LayoutArea layout_of(const Globals& globals) {
  LayoutArea area;
  bool first = true;
  for (const auto& place : globals.outputs) {
    if (place->width <= 0 || place->height <= 0) continue;
    if (first) {
      area = {place->x, place->y, place->width, place->height};
      first = false;
      continue;
    }
    const int right = std::max(area.x + area.width, place->x + place->width);
    const int bottom = std::max(area.y + area.height, place->y + place->height);
    area.x = std::min(area.x, place->x);
    area.y = std::min(area.y, place->y);
    area.width = right - area.x;
    area.height = bottom - area.y;
  }
  return area;
}

}  // namespace

LayoutArea output_layout(Connections& connections) {
  Connection* connection = connections.for_this_thread();
  return connection ? layout_of(connection->globals()) : LayoutArea{};
}

VirtualPointers::~VirtualPointers() {
  devices_.each([](Device& device) {
    if (!device.pointer) return;
    zwlr_virtual_pointer_v1_destroy(device.pointer);
    device.connection->flush();
  });
}

VirtualPointers::Device* VirtualPointers::for_this_thread() {
  Device& device = devices_.mine([&] {
    Device made;
    made.connection = connections_.for_this_thread();
    if (!made.connection) return made;
    const Globals& globals = made.connection->globals();
    made.layout = layout_of(globals);
    if (globals.virtual_pointers && globals.seat && !made.layout.empty()) {
      made.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
          globals.virtual_pointers, globals.seat);
      if (!made.connection->round_trip()) made.pointer = nullptr;
    }
    return made;
  });
  return device.pointer && !device.connection->lost() ? &device : nullptr;
}

bool VirtualPointers::offered() {
  Connection* connection = connections_.for_this_thread();
  return connection && connection->globals().virtual_pointers && connection->globals().seat &&
         !layout_of(connection->globals()).empty();
}

void VirtualPointers::move(int x, int y) {
  Device* device = for_this_thread();
  if (!device) return;
  const LayoutArea& layout = device->layout;
  const auto inside = [](int v, int origin, int extent) {
    return static_cast<std::uint32_t>(std::clamp(v - origin, 0, extent - 1));
  };
  zwlr_virtual_pointer_v1_motion_absolute(
      device->pointer, event_time_ms(), inside(x, layout.x, layout.width),
      inside(y, layout.y, layout.height), static_cast<std::uint32_t>(layout.width),
      static_cast<std::uint32_t>(layout.height));
  zwlr_virtual_pointer_v1_frame(device->pointer);
  device->connection->flush();
  device->connection->drain();
}

void VirtualPointers::set_left_button(bool down) {
  Device* device = for_this_thread();
  if (!device) return;
  zwlr_virtual_pointer_v1_button(
      device->pointer, event_time_ms(), BTN_LEFT,
      down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(device->pointer);
  device->connection->flush();
}

}  // namespace sorami::wayland
