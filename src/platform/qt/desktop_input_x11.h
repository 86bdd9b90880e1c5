// The desktop beneath Qt on X (also XWayland): the key state from the server on each thread's
// own connection with XInput2's raw events where the server has them (key_state_x11.h,
// raw_input_x11.h), the keys grabbed on the root window (trigger_keys_x11.h), XTest's pointer
// and button 1 (injection_x11.h).
#pragma once

#include <memory>

#include "platform/qt/desktop_input.h"
#include "platform/qt/injection_x11.h"
#include "platform/qt/key_state_x11.h"
#include "platform/qt/raw_input_x11.h"
#include "platform/qt/trigger_keys_x11.h"
#include "platform/qt/x_connections.h"

namespace sorami::qt {

class DesktopInputX11 final : public DesktopInput {
 public:
  // With the application made on the same display.
  explicit DesktopInputX11(XConnections& connections);

  const Keymap& keymap() const override { return keymap_; }
  XConnections* x_connections() override { return &connections_; }
  wayland::Connections* wayland_connections() override { return nullptr; }
  Missing missing_fail_safes() override;

  void watch_pointer(bool on) override;
  bool key_down_now(int virtual_key) override;
  std::string layout_key_name(int virtual_key) override;
  int key_presses_since_last_read(int virtual_key) override;
  int input_news() const override;
  void drain_input_news() override;
  bool left_button_down_now() override;
  Point pointer_position() override;
  std::optional<Point> pointer_sample() override;
  Point pointer_position_confirmed() override;
  std::vector<KeyChord> grab_trigger_keys(std::span<const KeyChord> chords) override;
  void take_replay_keys(bool on) override;
  ScreenLayout screen_layout() override;
  std::uint64_t top_level_window_at(Point position) override;
  void move_pointer(Point position) override;
  void settle_pointer() override {}  // the X server gives it at once
  void set_left_button(bool down) override;

 private:
  XConnections& connections_;
  Keymap keymap_;
  std::unique_ptr<RawInputX11> raw_input_;  // null: the key state is asked of the server
  KeyStateX11 key_state_;
  InjectionX11 injection_;
  TriggerKeysX11 trigger_keys_;
};

}  // namespace sorami::qt
