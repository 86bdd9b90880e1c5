#include "shell/hotkey_monitor.h"

#include <array>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>

#include "commands/command_texts.h"
#include "document/saturate.h"
#include "platform/platform.h"

namespace sorami {

std::string pause_title(ReplayStop why, const KeyBindingTable& bindings, const KeyNames& key_names,
                        Language language) {
  constexpr ShownText kResumeWith{"。再開は ", ". Resume: "};
  return std::string(kWindowTitle) + " " + std::string(pause_reason_text(why).in(language)) +
         std::string(kResumeWith.in(language)) +
         key_display_text(bindings, KeyFunction::ResumeDrawOut, key_names);
}

namespace {

// Runs one replay, and the pause after it, without the model lock its caller holds. Its snapshot
// is taken with the work buffer committed in one hold, so the window thread's edits never reach
// a running replay half-made.
void run_draw_out(HotkeyMonitor& m, KeyFunction function, int start_index, int start_layer) {
  const std::array<int, 3> trigger_keys = {binding_of(m.bindings, function).key_code, vk::kShift,
                                           vk::kControl};
  const ReplayCapture capture = [&m](ReplaySnapshot& snapshot) {
    std::scoped_lock hold(m.lock);
    commit_work_buffer(m.document, m.document.active_layer);
    capture_from(m.document, m.services.state)(snapshot);
  };
  DrawOut replay{m.services,
                 m.draw_out,
                 [&m, function] {
                   return binding_pressed(m.bindings, m.services.platform, function,
                                          KeyStateAt::Now);
                 },
                 key_display_text(m.bindings, function, m.key_names),
                 key_display_text(m.bindings, KeyFunction::ResumeDrawOut, m.key_names),
                 key_display_text(m.bindings, KeyFunction::DrawOut, m.key_names),
                 m.settings_folder};
  const ModelLock::Release release(m.lock);
  // Taken from the target while the replay reads them, preview and pause after it included.
  m.services.platform.take_replay_keys(true);
  draw_out(replay, capture, start_index, start_layer, trigger_keys);
  if (m.draw_out.guard_wait_ms > 0) {
    const std::uint64_t seconds = (m.draw_out.guard_wait_ms + 999) / 1000;
    const std::scoped_lock hold(m.lock);
    m.services.tell(filled(m.services.text(kGuardWaitNote), std::to_string(seconds)));
  }
  const ReplayStop stop = m.draw_out.stopped_by;
  if (paused_by_fail_safe(stop)) {
    m.services.platform.set_title(
        pause_title(stop, m.bindings, m.key_names, m.services.settings.language));
  }
  m.services.platform.sleep_ms(kAfterDrawOutPauseMs);
  m.services.platform.take_replay_keys(false);
  // What the trigger keys did during the replay and its pause was not for the monitor.
  for (const KeyFunction trigger : kTriggerFunctions) {
    m.services.platform.key_presses_since_last_read(binding_of(m.bindings, trigger).key_code);
  }
}

// Whether each trigger function's key went down since the last poll or is down now, with the
// function's modifiers as they are now: a tap shorter than a poll still counts. Functions that
// share a key (Pause, Shift+Pause) share its presses, read once.
std::array<bool, kTriggerFunctionCount> read_triggers(HotkeyMonitor& m) {
  Platform& platform = m.services.platform;
  const bool shift = platform.key_down_now(vk::kShift);
  const bool ctrl = platform.key_down_now(vk::kControl);
  std::array<int, kTriggerFunctionCount> presses{};
  std::array<bool, kTriggerFunctionCount> triggered{};
  for (std::size_t i = 0; i < kTriggerFunctionCount; ++i) {
    const KeyBinding& binding = binding_of(m.bindings, kTriggerFunctions[i]);
    presses[i] = -1;
    for (std::size_t j = 0; j < i; ++j) {
      if (binding_of(m.bindings, kTriggerFunctions[j]).key_code == binding.key_code) {
        presses[i] = presses[j];
      }
    }
    if (presses[i] < 0) presses[i] = platform.key_presses_since_last_read(binding.key_code);
    triggered[i] = (presses[i] > 0 || platform.key_down_now(binding.key_code)) &&
                   shift == (binding.requires_shift != 0) && ctrl == (binding.requires_ctrl != 0);
  }
  return triggered;
}

void repair_missed_release(HotkeyMonitor& m) {
  if (!m.gesture.button_held) return;  // before asking where the pointer is
  Platform& platform = m.services.platform;
  const Point p = platform.pointer_position();
  if (p == m.gesture.last_window_pointer || platform.left_button_down_now()) return;
  if (m.gesture.tool_mode != ToolMode::Line) {
    m.gesture.gesture_cancelled = true;
    m.gesture.button_held = false;
    m.services.request_repaint();
    return;
  }
  record_point(m.document, m.recorder, m.services.record_rule(),
               saturate_to_int32(m.gesture.pointer_layer_pos.x),
               saturate_to_int32(m.gesture.pointer_layer_pos.y), 0);
  m.gesture.button_held = false;
  m.gesture.stroke_active = false;
  m.services.beep();
}

}  // namespace

bool monitor_poll(HotkeyMonitor& m, int& escape_hold_count) {
  Platform& platform = m.services.platform;
  const std::scoped_lock hold(m.lock);
  repair_missed_release(m);

  // A function asked for from outside (`sorami --trigger`) counts as its key's press.
  const TriggerRequest request = platform.take_trigger_request();
  auto keys = read_triggers(m);
  if (m.services.state.keys_left_to_another) keys = {};
  if ((keys[0] || request == TriggerRequest::DrawOut) && !m.services.state.ui_busy) {
    m.draw_out.resume_layer = 0;
    m.draw_out.resume_index = 0;
    m.draw_out.remembered_pointer = platform.pointer_position();
    run_draw_out(m, KeyFunction::DrawOut, 0, 0);
  }
  if ((keys[1] || request == TriggerRequest::Resume) && !m.services.state.ui_busy &&
      (m.draw_out.resume_layer != 0 || m.draw_out.resume_index != 0)) {
    run_draw_out(m, KeyFunction::ResumeDrawOut, m.draw_out.resume_index, m.draw_out.resume_layer);
  }
  if ((keys[2] || request == TriggerRequest::SamePlace) && !m.services.state.ui_busy) {
    m.draw_out.resume_layer = 0;
    m.draw_out.resume_index = 0;
    run_draw_out(m, KeyFunction::DrawOutAtSamePlace, 0, 0);
  }

  follow_resume_position(platform, m.draw_out.progress.overlay, m.draw_out.resume_layer,
                         m.draw_out.resume_index);
  follow_finished_panel(platform, m.draw_out.progress.overlay, platform.clock_ms());

  if (platform.key_down_now(vk::kEscape)) {
    if (++escape_hold_count > kEmergencyStopPolls) {
      m.services.state.monitor_run = false;
      m.services.beep();
      // The platform lets go of the hold while the box is open.
      platform.message_box({MessageBoxOwner::None, m.services.text(kEmergencyStopText),
                            m.services.text(kCautionCaption), MessageBoxButtons::Ok,
                            MessageBoxIcon::None});
    }
  } else {
    escape_hold_count = 0;
  }

  if (!platform.key_down_now(vk::kControl) && m.gesture.polyline_active) {
    m.gesture.polyline_active = false;
    m.recorder.recorder_enabled = true;
    record_point(m.document, m.recorder, m.services.record_rule(), m.gesture.polyline_last.x,
                 m.gesture.polyline_last.y, 0);
  }
  return m.services.state.monitor_run;
}

namespace {

// What is left to do when the monitor's loop fails: the button is let go before anything else,
// so the target never keeps a stroke drawing, and the user is told that the draw-out stopped.
void stop_after_failure(HotkeyMonitor& m, const char* reason) {
  Platform& platform = m.services.platform;
  std::fprintf(stderr, "sorami: the draw-out thread stopped: %s\n", reason);
  try {
    set_button(platform, m.draw_out, false);
    platform.take_replay_keys(false);
    platform.hide_overlay();
    m.services.state.monitor_run = false;
    platform.message_box({MessageBoxOwner::None, m.services.text(kEmergencyStopText),
                          m.services.text(kCautionCaption), MessageBoxButtons::Ok,
                          MessageBoxIcon::None});
  } catch (...) {  // NOLINT(bugprone-empty-catch): the thread ends either way
  }
}

// Idle, the monitor sleeps until a key, a button or a trigger request comes. It polls while
// something changes that no event announces: a gesture's pointer, a polyline's Ctrl, Esc held
// (counted in polls), the paused panel that follows the resume position.
void wait_for_next_poll(HotkeyMonitor& m, int escape_hold_count) {
  bool polling = escape_hold_count > 0 || m.draw_out.progress.overlay.paused_shown;
  {
    // The gesture is the window thread's: read it under the hold, then wait without it.
    const std::scoped_lock hold(m.lock);
    polling = polling || m.gesture.button_held || m.gesture.polyline_active;
  }
  if (polling) {
    m.services.platform.sleep_ms(kMonitorPollMs);
  } else {
    m.services.platform.wait_for_input(kMonitorIdleWaitMs);
  }
}

}  // namespace

int hotkey_monitor(HotkeyMonitor& m) {
  int escape_hold_count = 0;
  try {
    if (m.services.state.monitor_run) {
      do {
        wait_for_next_poll(m, escape_hold_count);
      } while (monitor_poll(m, escape_hold_count));
    }
  } catch (const std::exception& failure) {
    stop_after_failure(m, failure.what());
  } catch (...) {
    stop_after_failure(m, "unknown error");
  }
  m.services.state.monitor_ended = true;
  return 0;
}

}  // namespace sorami
