// The hotkey monitor: a thread that wakes at every key, button and trigger request, and polls
// ten times a second while a gesture or a held Esc needs it, so that draw-out can be started
// while another program (the replay's target) has the focus. It runs the replay
// itself, and repairs what the window thread cannot see: a button released outside the window
// during a gesture, and the release of Ctrl that ends a polyline. It ties the key bindings, the
// gesture and the replay together, so it lives with the shell above all three.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/recorder.h"
#include "drawout/draw_out.h"
#include "services/model_lock.h"
#include "services/services.h"
#include "storage/key_bindings.h"
#include "tools/gesture_state.h"

namespace sorami {

inline constexpr std::uint32_t kMonitorPollMs = 100;
// The longest the idle monitor sleeps without a key, a button or a trigger request.
inline constexpr std::uint32_t kMonitorIdleWaitMs = 60'000;
inline constexpr std::uint32_t kAfterDrawOutPauseMs = 500;
// Esc held for more than this many polls in a row (about ten seconds) stops the monitor.
inline constexpr int kEmergencyStopPolls = 100;
inline constexpr ShownText kEmergencyStopText{"描画スレッドを緊急破棄しました。",
                                              "The drawing thread was stopped in an emergency."};
// The title of an instance started while another runs: the keys are the other's.
inline constexpr ShownText kKeysLeftToAnotherText{
    " 注意：先に起動した Sorami が動いているため、描き出しのキーはそちらが受けます",
    " Caution: a Sorami started earlier is running, so it takes the draw-out keys"};

// Said under the canvas when a draw-out comes too soon after the last; "%s" is the whole
// seconds left.
inline constexpr ShownText kGuardWaitNote{"描き出しは前回の終わりから4秒あけてください（あと%s秒）",
                                          "Wait 4 s after the last draw-out (%s s to go)"};

// The title after a fail-safe paused a replay: why, and the key that resumes.
std::string pause_title(ReplayStop why, const KeyBindingTable& bindings, const KeyNames& key_names,
                        Language language);

// What the monitor shares with the window thread; everything but the atomics is touched only
// under the model lock.
struct HotkeyMonitor {
  Services& services;
  ModelLock& lock;
  Document& document;
  RecorderState& recorder;
  GestureState& gesture;
  DrawOutState& draw_out;
  const KeyBindingTable& bindings;
  const KeyNames& key_names;
  // Where log.txt is written, as the commands write it; empty is the working directory.
  std::filesystem::path settings_folder = {};
};

// The thread's body: polls while monitor_run is set and sets monitor_ended as its last act. An
// exception on the way lets go of the button first, then stops the monitor with the message.
int hotkey_monitor(HotkeyMonitor& monitor);

// One poll's tests and actions after its sleep; false once the monitor is to stop.
bool monitor_poll(HotkeyMonitor& monitor, int& escape_hold_count);

}  // namespace sorami
