#include "drawout/draw_out.h"

#include <algorithm>
#include <cstdlib>

#include "document/saturate.h"
#include "drawout/frame_holds.h"
#include "drawout/replay_overlay.h"
#include "drawout/replay_path.h"
#include "drawout/replay_preview.h"
#include "platform/platform.h"
#include "storage/settings.h"

namespace sorami {
namespace {

constexpr std::uint32_t kReleasePollMs = 10;

}  // namespace

bool wait_for_release(Platform& platform, std::span<const int> keys) {
  const auto any_held = [&] {
    return std::any_of(keys.begin(), keys.end(),
                       [&](int key) { return platform.key_down_now(key); });
  };
  while (any_held()) {
    if (platform.key_down_now(vk::kEscape)) return false;
    platform.sleep_ms(kReleasePollMs);
  }
  return true;
}

std::int64_t count_replay_holds(const ReplaySnapshot& snapshot, int start_index, int start_layer) {
  std::int64_t holds = 0;
  for (int layer = start_layer; layer < kLayerCount; ++layer) {
    if (!snapshot.visible[layer]) continue;
    holds += count_frame_holds(snapshot.layers[layer], layer == start_layer ? start_index : 0);
  }
  return holds;
}

std::int64_t count_document_holds(const Document& document) {
  std::int64_t holds = 0;
  for (const PointList& list : document.layer_store) holds += count_frame_holds(list, 0);
  return holds;
}

std::string_view pause_reason_text(ReplayStop why) {
  switch (why) {
    case ReplayStop::UserMouse:
      return "一時停止：マウスが動かされました";
    case ReplayStop::TargetGone:
      return "一時停止：描き先のウィンドウが変わりました";
    default:
      return {};
  }
}

ReplayCapture capture_from(const Document& document, const ShellState& shell) {
  return [&document, &shell](ReplaySnapshot& snapshot) {
    snapshot.portrait = shell.portrait_mode;
    for (int layer = 0; layer < kLayerCount; ++layer) {
      copy_list(document.layer_store[layer], snapshot.layers[layer]);
    }
    snapshot.visible = document.layer_visible;
    snapshot.offsets = document.layer_offset;
    snapshot.origin_marker = document.origin_marker;
  };
}

void pace(Clock& clock, DrawOutState& state, std::int32_t wait_ms) {
  const std::uint64_t deadline = state.pacing_clock + static_cast<std::uint64_t>(wait_ms);
  if (clock.clock_ms() >= deadline) {
    // Behind schedule: catch up with the shortest wait rather than a burst of events that
    // the target program would merge.
    clock.sleep_ms(1);
  } else {
    clock.sleep_until_ms(deadline);
  }
  state.pacing_clock = deadline;
}

void set_button(Input& input, DrawOutState& state, bool down) {
  if (down == state.button_down) return;
  input.set_left_button(down);
  state.button_down = down;
}

void draw_out_layer(DrawOut& replay, int start, int layer) {
  Platform& platform = replay.services.platform;
  DrawOutState& state = replay.state;
  const Settings& settings = replay.services.settings;
  const ReplaySnapshot& snapshot = state.snapshot;
  const PointList& list = snapshot.layers[layer];
  const int n = list.count;
  const Vec2 offset = snapshot.offsets[layer];

  if (start > n) {  // the layer shrank since the cancel
    state.interrupted_index = 0;
    return;
  }
  // The first point replayed is its own predecessor; a resume starts at the point before, the
  // start of the segment that was cut off.
  const int first = start > 0 && start < n ? start - 1 : start;
  Vec2 previous;
  std::uint8_t previous_pen = 0;
  if (first < n) {
    previous = screen_space(snapshot, list.records[first]);
    previous_pen = list.records[first].pen;
  }
  // A stroke is pressed only into the window the replay began on; asked before the pause.
  const auto target_shows_at = [&](int index) {
    const Vec2 c = screen_space(snapshot, list.records[index]);
    return !settings.pause_when_target_changes ||
           platform.top_level_window_at(pointer_at(c.x, c.y, offset)) == state.target_window;
  };
  const bool first_press_blocked = first < n && previous_pen != 0 && !target_shows_at(first);
  const Rect screen = platform.screen_area();
  platform.sleep_ms(10);
  const bool lift_off_screen = settings.lift_pen_off_screen;
  const auto on_screen = [&](Point p) { return !lift_off_screen || screen.contains(p); };
  state.draw_out_running = true;
  if (n == 0) return;

  std::int32_t w = settings.wait_ms;
  state.pacing_clock = platform.clock_ms();
  state.interrupted_index = 0;
  const bool beep_each_step = settings.wait_ms >= kDebugWaitMs;
  Point sent;  // where the replay last put the pointer
  const auto move_to = [&](Point position) {
    platform.move_pointer(position);
    sent = position;
  };
  // A pen-down move toward a position off the screen lifts the pen first, since the pointer
  // would stop at the edge and draw along it; the pen goes down again where the path returns.
  const auto draw_to = [&](Point position) {
    if (on_screen(position)) {
      move_to(position);
      set_button(platform, state, true);
    } else {
      set_button(platform, state, false);
      move_to(position);
    }
  };
  const auto stop = [&](ReplayStop reason, int moving_to) {
    state.draw_out_running = false;
    set_button(platform, state, false);
    state.stopped_by = reason;
    state.interrupted_index = moving_to;
    state.resume_index = moving_to;
    state.resume_layer = layer;
    state.progress.overlay.pause_reason = std::string(pause_reason_text(reason));
    if (reason == ReplayStop::UserMouse || reason == ReplayStop::TargetGone) {
      replay.services.beep();
    }
  };
  // Whether the move to the point presses the button: a pen-up to pen-down change.
  const auto presses_at = [&](int index, std::uint8_t pen_before) {
    return list.records[index].pen != 0 && pen_before == 0;
  };
  // The pointer away from where the replay put it, or the button pressed while the replay has
  // it up: the user has taken the mouse.
  const auto user_took_mouse = [&] {
    const Point now = platform.pointer_position();
    const bool moved = std::abs(now.x - sent.x) >= kUserMoveTolerancePx ||
                       std::abs(now.y - sent.y) >= kUserMoveTolerancePx;
    return moved || (!state.button_down && platform.left_button_down_now());
  };
  // The keys are read after a step's events and before its wait, and the user-mouse check is
  // made just before the deadline, so that nothing that may block falls between the wake-up
  // and the next move. Every press counts, however short. A stop releases the button at once
  // and keeps the point being moved to, whose segment a resume draws again from its start.
  // A hold also follows every change of the button, however it came.
  bool button_at_last_step = state.button_down;
  const auto step = [&](int moving_to, int next, bool hold) {
    hold = hold || state.button_down != button_at_last_step;
    button_at_last_step = state.button_down;
    for (int k = platform.key_presses_since_last_read(vk::kUp); k > 0; --k) {
      replay.services.beep();
      w = std::max(4 * w / 5, kFastestWaitMs);
    }
    for (int k = platform.key_presses_since_last_read(vk::kDown); k > 0; --k) {
      replay.services.beep();
      w = std::min(5 * w / 4, kSlowestWaitMs);
    }
    if (platform.key_presses_since_last_read(vk::kEscape) > 0) {
      stop(ReplayStop::Escape, moving_to);
      return false;
    }
    if (state.stop_requested) {
      stop(ReplayStop::Closing, moving_to);
      return false;
    }
    // Before the wait that precedes a stroke's first press, not between it and the move.
    if (next > 0 && next < n && presses_at(next, list.records[next - 1].pen) &&
        !target_shows_at(next)) {
      stop(ReplayStop::TargetGone, next);
      return false;
    }
    const std::int32_t wait = hold ? std::max(w, settings.frame_hold_ms) : w;
    if (hold && settings.frame_hold_ms > 0) {
      // A whole frame from the move itself, which may have come late, and from the end of the
      // clock's current millisecond: a hold that a late move shortened could fall in one frame.
      const std::uint64_t earliest =
          platform.clock_ms() + 1 + static_cast<std::uint64_t>(settings.frame_hold_ms);
      const std::uint64_t deadline = state.pacing_clock + static_cast<std::uint64_t>(wait);
      if (deadline < earliest) state.pacing_clock += earliest - deadline;
    }
    if (settings.pause_when_user_takes_mouse) {
      const std::uint64_t deadline = state.pacing_clock + static_cast<std::uint64_t>(wait);
      if (platform.clock_ms() + kUserCheckLeadMs < deadline) {
        platform.sleep_until_ms(deadline - kUserCheckLeadMs);
      }
      if (user_took_mouse()) {
        stop(ReplayStop::UserMouse, moving_to);
        return false;
      }
    }
    pace(platform, state, wait);
    note_replay_step(platform, state.progress, kWindowTitle, w, wait - w);
    return true;
  };

  if (first_press_blocked) {
    stop(ReplayStop::TargetGone, std::max(first, start));
    return;
  }
  for (int i = first; i < n; ++i) {
    const PointRecord& p = list.records[i];
    const Vec2 c = screen_space(snapshot, p);
    const double dx = c.x - previous.x;
    const double dy = c.y - previous.y;

    if (p.pen == previous_pen && p.pen != 0) {
      // Without subdivision a pen-down move is one midpoint and then the point, as the
      // duration estimate assumes.
      const std::int64_t steps = pen_down_steps(dx, dy, settings.subdivide);
      for (std::int64_t k = 1; k < steps; ++k) {
        const double kd = static_cast<double>(k);
        const double sd = static_cast<double>(steps);
        draw_to(pointer_at(previous.x + dx * kd / sd, previous.y + dy * kd / sd, offset));
        if (beep_each_step) replay.services.beep();
        if (!step(std::max(i, start), i, false)) return;
      }
      draw_to(pointer_at(c.x, c.y, offset));
      if (beep_each_step) replay.services.beep();
    } else {
      const Point position = pointer_at(c.x, c.y, offset);
      move_to(position);
      set_button(platform, state, p.pen != 0 && on_screen(position));
    }
    if (!step(std::max(i, start), i + 1, holds_at(list, i, previous_pen))) return;
    previous = c;
    previous_pen = p.pen;
  }
  state.interrupted_index = 0;
  state.resume_index = 0;
  state.resume_layer = 0;
}

void draw_out(DrawOut& replay, const ReplayCapture& capture, int start_index, int start_layer,
              std::span<const int> trigger_keys) {
  Services& services = replay.services;
  Platform& platform = services.platform;
  DrawOutState& state = replay.state;

  if (state.stop_requested) return;
  state.draw_out_running = true;
  state.stopped_by = ReplayStop::None;
  platform.begin_fine_timer();
  const std::uint64_t now = platform.clock_ms();
  // The guard keeps a trigger still pressed from starting a finished replay again; a resume
  // only goes on with one that stopped, and the paused panel asks for it.
  const bool resuming = start_index != 0 || start_layer != 0;
  if (!resuming && state.has_run && now < state.last_draw_out_end + kDrawOutGuardMs) {
    platform.end_fine_timer();
    services.beep();
    return;
  }
  // Presses from before the replay are not for it; Esc pressed while the trigger was held, or
  // still held, abandons it.
  for (const int key : {vk::kUp, vk::kDown, vk::kEscape}) platform.key_presses_since_last_read(key);
  if (!wait_for_release(platform, trigger_keys) ||
      platform.key_presses_since_last_read(vk::kEscape) > 0 || platform.key_down_now(vk::kEscape)) {
    state.draw_out_running = false;
    platform.end_fine_timer();
    return;
  }
  // The layout is checked with the snapshot: a layout key pressed while the trigger was still
  // held has had its effect by now.
  capture(state.snapshot);
  if (state.snapshot.portrait) {
    platform.end_fine_timer();
    services.beep();
    services.warn(kPortraitRefusal);
    return;
  }
  state.snapshot.remembered_pointer = state.remembered_pointer.load();
  const ReplayWalk walk{platform.screen_area(), services.settings.lift_pen_off_screen,
                        services.settings.subdivide};
  const bool off_screen = leaves_screen(state.snapshot, start_index, start_layer, walk.area);
  if (off_screen && walk.pen_lifts_outside) {
    platform.set_title(std::string(kWindowTitle) + std::string(kOffScreenWarning));
  }
  ReplayProgress& progress = state.progress;
  progress.total_steps =
      count_replay_steps(state.snapshot, start_index, start_layer, services.settings.subdivide);
  progress.done_steps = 0;
  progress.next_title_ms = 0;
  progress.hold_ms_left =
      frame_hold_extra_ms(count_replay_holds(state.snapshot, start_index, start_layer),
                          services.settings.wait_ms, services.settings.frame_hold_ms);
  progress.layer = start_layer;
  progress.overlay.enabled = services.settings.replay_overlay;
  progress.overlay.trigger_key = replay.trigger_key;
  progress.overlay.resume_key = replay.resume_key;
  progress.overlay.pause_reason.clear();
  progress.overlay.corner = farthest_corner(state.snapshot, start_index, start_layer, walk);
  if (!preview_replay(replay, start_index, start_layer, trigger_keys, walk, off_screen)) {
    state.draw_out_running = false;
    end_replay_overlay(platform, progress, services.settings.wait_ms, state.resume_layer,
                       state.resume_index);
    platform.end_fine_timer();
    return;
  }
  show_running_overlay(platform, progress, services.settings.wait_ms);
  platform.lower_and_shrink();
  // The window under the first press (the pointer may rest beside it, over the desktop), taken
  // once the main window is out of the way, which may have covered it.
  state.target_window =
      platform.top_level_window_at(first_press_at(state.snapshot, start_index, start_layer, walk)
                                       .value_or(platform.pointer_position()));

  for (int layer = start_layer; layer < kLayerCount && state.draw_out_running; ++layer) {
    if (!state.snapshot.visible[layer]) continue;
    progress.layer = layer;
    draw_out_layer(replay, layer == start_layer ? start_index : 0, layer);
    // A layer that ends on a down point would drag a stray line to the next layer's first
    // point and leave the user's button held.
    set_button(platform, state, false);
  }

  end_replay_overlay(platform, progress, services.settings.wait_ms, state.resume_layer,
                     state.resume_index);
  services.beep();
  // The user may have switched the layout while the replay ran.
  services.fit_canvas();
  platform.set_title(kWindowTitle);
  state.last_draw_out_end = platform.clock_ms();
  state.has_run = true;
  platform.end_fine_timer();
}

std::int32_t duration_estimate_sec(std::int32_t total_points, std::int32_t wait_ms,
                                   std::int64_t hold_extra_ms) {
  const std::int64_t product = std::int64_t{total_points} * wait_ms / 1000;
  return static_cast<std::int32_t>(2 * product + hold_extra_ms / 1000);
}

StatusText estimate_status_text(std::int32_t total_points, std::int32_t wait_ms,
                                std::int64_t hold_extra_ms) {
  StatusText text;
  text.append_format("About %dsec", duration_estimate_sec(total_points, wait_ms, hold_extra_ms));
  return text;
}

StatusText document_estimate_text(const Document& document, std::int32_t wait_ms,
                                  std::int32_t frame_hold_ms) {
  return estimate_status_text(
      total_points(document), wait_ms,
      frame_hold_extra_ms(count_document_holds(document), wait_ms, frame_hold_ms));
}

}  // namespace sorami
