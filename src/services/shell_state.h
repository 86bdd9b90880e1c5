// The window state every subsystem shares: the pending checkpoint, the layout, the switches
// and the flags that coordinate the hotkey monitor with the window thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace sorami {

struct ShellState {
  bool checkpoint_pending = false;  // lives until the end of the message that set it
  // Switched on the window thread; the replay reads it when it takes its snapshot and when it
  // fits the window at its end.
  std::atomic<bool> portrait_mode{false};
  bool vertex_display = false;
  bool ui_busy = false;  // a modal dialog is open: the monitor ignores its draw-out keys
  // The client size last asked for; the window surface always has it. The replay asks from
  // the monitor thread.
  std::atomic<int> client_width{900};
  std::atomic<int> client_height{528};
  std::atomic<bool> monitor_run{false};
  std::atomic<bool> monitor_ended{false};
  // The whole beep file, loaded once at start-up; empty when there is no usable sound.
  std::vector<std::byte> beep_sound;
};

}  // namespace sorami
