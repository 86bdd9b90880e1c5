// The replay's hand on a wlroots compositor (sway and others): a zwlr_virtual_pointer_v1 on the
// calling thread's own connection, moved absolutely over the output layout, the left button as
// evdev's BTN_LEFT, one frame per step, every step flushed at once so that it leaves when the
// replay's clock says.
#pragma once

#include <cstdint>

#include "platform/wayland/layout.h"
#include "platform/wayland/per_thread.h"
#include "platform/wayland/pointer_injector.h"

struct zwlr_virtual_pointer_v1;

namespace sorami::wayland {

class Connection;
class Connections;

// The bounding rectangle of the outputs as the calling thread's connection knows them.
LayoutArea output_layout(Connections& connections);

class VirtualPointers final : public PointerInjector {
 public:
  explicit VirtualPointers(Connections& connections) : connections_(connections) {}
  ~VirtualPointers() override;
  VirtualPointers(const VirtualPointers&) = delete;
  VirtualPointers& operator=(const VirtualPointers&) = delete;

  // Whether the compositor offers virtual pointers at all (asked on the calling thread's
  // connection, which makes none).
  bool offered();
  void make_ready() override { for_this_thread(); }
  void move(int x, int y) override;
  void set_left_button(bool down) override;

 private:
  struct Device {
    Connection* connection = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;  // null: none on this thread's connection
    LayoutArea layout;
  };
  Device* for_this_thread();

  Connections& connections_;
  PerThread<Device> devices_;  // the monitor's in practice
};

}  // namespace sorami::wayland
