// The replay's hand on KWin: org_kde_kwin_fake_input on the calling thread's own connection,
// moved absolutely in the compositor's logical pixels, the left button as evdev's BTN_LEFT,
// every step flushed at once. KWin offers the global only to a program that an installed
// desktop file names by its path with X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input (the
// package's does), running as the same user; to any other the global is simply not there.
#pragma once

#include "platform/wayland/layout.h"
#include "platform/wayland/per_thread.h"
#include "platform/wayland/pointer_injector.h"

namespace sorami::wayland {

class Connection;
class Connections;

class KwinFakeInputs final : public PointerInjector {
 public:
  explicit KwinFakeInputs(Connections& connections) : connections_(connections) {}
  KwinFakeInputs(const KwinFakeInputs&) = delete;
  KwinFakeInputs& operator=(const KwinFakeInputs&) = delete;

  // Whether KWin grants this program its fake input (asked on the calling thread's connection).
  bool offered();
  void move(int x, int y) override;
  void set_left_button(bool down) override;

 private:
  struct Device {
    Connection* connection = nullptr;  // null: no fake input on this thread's connection
    LayoutArea layout;
  };
  Device* for_this_thread();

  Connections& connections_;
  PerThread<Device> devices_;  // the monitor's in practice
};

}  // namespace sorami::wayland
