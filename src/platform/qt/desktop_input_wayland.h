// The desktop beneath Qt on Wayland, on connections of the backend's own, one a thread
// (platform/wayland/): the replay's pointer goes the route this compositor grants
// (injection_wayland.h: wlroots' virtual pointer, KWin's fake input or mutter's remote desktop)
// over the output layout, the screen is the outputs' logical layout, the keymap the compositor's;
// the overlay (overlay.h) puts its surfaces on the GUI thread's connection.
//
// What Wayland does not give a client, and what stands in:
// - The keys while another program has the focus: on sway, the trigger chords are its key
//   bindings (platform/wayland/sway_keys.h). A binding fires on its press only, so the chord
//   reads down for kChordPressMs after it, long enough for the monitor's polls to see it, and
//   counts one press. Esc, Up and Down are bound the same way, only while a replay runs
//   (take_replay_keys). Elsewhere the trigger chords are the desktop portal's global shortcuts
//   where it offers them (KDE Plasma; global_shortcuts.h), read the same way; Esc, Up and Down
//   never read down there, and the draw-out also starts through `sorami --trigger`.
// - The pointer's position: where the replay last put it, or where a probe found it
//   (platform/wayland/pointer_watch.h) when the monitor reads it for a draw-out's origin; the
//   layout's centre before either. During a replay the fence stands in for the user's mouse:
//   a pointer that entered it was moved by the user (between strokes only).
// - The window under a point: on sway, from its tree (platform/wayland/sway_tree.h); elsewhere
//   none, so the check for a covered target is off.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/qt/desktop_input.h"
#include "platform/qt/global_shortcuts.h"
#include "platform/qt/injection_wayland.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/keymap_reading.h"
#include "platform/wayland/pointer_watch.h"
#include "platform/wayland/sway_keys.h"
#include "platform/wayland/sway_tree.h"

namespace sorami::qt {

class DesktopInputWayland final : public DesktopInput {
 public:
  // nullptr when no compositor answers.
  static std::unique_ptr<DesktopInputWayland> connect();
  // Chooses the replay's pointer, once the application exists (see injection_wayland.h).
  void start_injection(const InjectionRequest& request);
  // Away from sway, asks the desktop portal for global shortcuts to carry the draw-out keys
  // (KDE Plasma), once the application exists.
  void start_global_shortcuts();

  const Keymap& keymap() const override { return keymap_; }
  XConnections* x_connections() override { return nullptr; }
  wayland::Connections* wayland_connections() override { return connections_.get(); }
  Missing missing_fail_safes() override;

  void watch_pointer(bool on) override;
  bool key_down_now(int virtual_key) override;
  std::string layout_key_name(int virtual_key) override { return key_name(virtual_key); }
  int key_presses_since_last_read(int virtual_key) override;
  int input_news() const override;
  void drain_input_news() override;
  bool left_button_down_now() override;
  void trigger_requested() override;
  Point pointer_position() override;
  std::optional<Point> pointer_sample() override;
  Point pointer_position_confirmed() override;
  std::vector<KeyChord> grab_trigger_keys(std::span<const KeyChord> chords) override;
  void take_replay_keys(bool on) override;
  ScreenLayout screen_layout() override;
  std::uint64_t top_level_window_at(Point position) override;
  void move_pointer(Point position) override;
  void settle_pointer() override;
  void set_left_button(bool down) override;

 private:
  DesktopInputWayland(std::unique_ptr<wayland::Connections> connections,
                      std::vector<wayland::KeySymbols> symbols, Rect layout);
  // Takes the chords' binding events that came in; under the mutex.
  void take_chord_presses();
  void add_missing(Missing& missing);
  bool pointer_watched() const;
  void bind_global_shortcuts();
  std::string key_name(int virtual_key) const;
  std::unique_ptr<wayland::Connections> connections_;
  WaylandInjection injection_;  // goes before the connections
  // The monitor's, on the virtual pointer's connection; only where the virtual pointer
  // injects, whose requests it must precede.
  wayland::PointerWatch watch_;
  const std::thread::id gui_thread_;  // the one that made this
  // When a trigger came: the monitor's next pointer read soon after is a probe's; 0 for none.
  std::atomic<std::uint64_t> origin_wanted_at_{0};
  bool fenced_move_ = false;  // a move was made since the fence went up
  Keymap keymap_;
  const Rect layout_;  // as it was at start-up
  std::atomic<Point> pointer_;
  std::atomic<bool> button_down_{false};
  std::vector<wayland::KeySymbols> symbols_;
  std::unique_ptr<wayland::SwayKeys> sway_;     // null: not sway
  std::unique_ptr<GlobalShortcuts> shortcuts_;  // null: sway, or no portal offers them
  std::unique_ptr<wayland::SwayTree> tree_;     // null: not sway
  std::mutex chords_mutex_;
  std::vector<KeyChord> chords_;  // as grabbed, by their bindings' numbers
  struct Press {
    KeyChord chord;
    std::uint64_t at_ms = 0;
  };
  std::vector<Press> presses_;  // the chords pressed within kChordPressMs
  struct Count {
    int pressed = 0;
    int read = 0;
  };
  std::array<Count, 256> chord_presses_{};  // by virtual-key code
};

}  // namespace sorami::qt
