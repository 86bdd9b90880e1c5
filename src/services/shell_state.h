// The window state every subsystem shares: the pending checkpoint, the layout, the switches
// and the flags that coordinate the hotkey monitor with the window thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "document/fixed_text.h"
#include "storage/settings_record.h"

namespace sorami {

struct ShellState {
  bool checkpoint_pending = false;  // lives until the end of the message that set it
  // Switched on the window thread; the replay reads it when it takes its snapshot and when it
  // fits the window at its end.
  std::atomic<bool> portrait_mode{false};
  bool vertex_display = false;
  bool ui_busy = false;  // a modal dialog is open: the monitor ignores its draw-out keys
  // Another instance ran first and holds the draw-out keys: this one leaves them to it.
  bool keys_left_to_another = false;
  // The client size last asked for; the window surface always has it. The replay asks from
  // the monitor thread.
  std::atomic<int> client_width{kDefaultClientWidth};
  std::atomic<int> client_height{kDefaultClientHeight};
  std::atomic<bool> monitor_run{false};
  std::atomic<bool> monitor_ended{false};
  // The whole beep file, loaded once at start-up; empty when there is no usable sound.
  std::vector<std::byte> beep_sound;
  // What the program said last, shown under the canvas: what the last picture load took (its
  // tolerance and points), where the point dump went, a beep that cannot sound.
  StatusText note;
};

// Sets ui_busy for as long as a modal dialog's command runs, whichever way it ends; a command
// run inside another (the save that a load asks for) leaves it set for the outer one.
class UiBusyScope {
 public:
  explicit UiBusyScope(ShellState& state) : state_(state), was_busy_(state.ui_busy) {
    state_.ui_busy = true;
  }
  ~UiBusyScope() { state_.ui_busy = was_busy_; }
  UiBusyScope(const UiBusyScope&) = delete;
  UiBusyScope& operator=(const UiBusyScope&) = delete;

 private:
  ShellState& state_;
  bool was_busy_;
};

}  // namespace sorami
