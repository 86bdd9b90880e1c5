#include "drawout/draw_out.h"

#include <algorithm>
#include <cstdlib>

#include "document/saturate.h"
#include "drawout/replay_overlay.h"
#include "drawout/replay_path.h"
#include "drawout/replay_preview.h"

namespace sorami {
namespace {

constexpr std::int32_t kFastestWaitMs = 5;
constexpr std::int32_t kSlowestWaitMs = 200;
constexpr std::int32_t kDebugWaitMs = 1000;  // every pen-down step beeps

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

ReplayCapture capture_from(const Document& document) {
  return [&document](ReplaySnapshot& snapshot) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
      copy_list(document.layer_store[layer], snapshot.layers[layer]);
    }
    snapshot.visible = document.layer_visible;
    snapshot.offsets = document.layer_offset;
    snapshot.origin_marker = document.origin_marker;
  };
}

void pace(Platform& platform, DrawOutState& state, std::int32_t wait_ms) {
  const std::uint64_t deadline = state.pacing_clock + static_cast<std::uint64_t>(wait_ms);
  if (platform.clock_ms() >= deadline) {
    // Behind schedule: catch up with the shortest wait rather than a burst of events that
    // the target program would merge.
    platform.sleep_ms(1);
  } else {
    platform.sleep_until_ms(deadline);
  }
  state.pacing_clock = deadline;
}

void set_button(Platform& platform, DrawOutState& state, bool down) {
  if (down == state.button_down) return;
  platform.set_left_button(down);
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
  platform.sleep_ms(10);
  // The first point replayed is its own predecessor.
  Vec2 previous;
  std::uint8_t previous_pen = 0;
  if (start < n) {
    previous = screen_space(snapshot, list.records[start]);
    previous_pen = list.records[start].pen;
  }
  state.draw_out_running = true;
  if (n == 0) return;

  std::int32_t w = settings.wait_ms;
  bool up_was_held = false;
  bool down_was_held = false;
  state.pacing_clock = platform.clock_ms();
  state.interrupted_index = 0;
  const auto step = [&] {
    pace(platform, state, w);
    note_replay_step(platform, state.progress, kWindowTitle, w);
  };

  for (int i = start; i < n;) {
    const PointRecord& p = list.records[i];
    const Vec2 c = screen_space(snapshot, p);
    const double dx = c.x - previous.x;
    const double dy = c.y - previous.y;
    const bool beep_each_step = settings.wait_ms >= kDebugWaitMs;

    if (p.pen == previous_pen && p.pen != 0) {
      // Without subdivision a pen-down move is one midpoint and then the point, as the
      // duration estimate assumes.
      const std::int64_t steps = pen_down_steps(dx, dy, settings.subdivide);
      for (std::int64_t k = 1; k < steps; ++k) {
        const double kd = static_cast<double>(k);
        const double sd = static_cast<double>(steps);
        platform.move_pointer(
            pointer_at(previous.x + dx * kd / sd, previous.y + dy * kd / sd, offset));
        set_button(platform, state, true);
        if (beep_each_step) replay.services.beep();
        step();
      }
      platform.move_pointer(pointer_at(c.x, c.y, offset));
      set_button(platform, state, true);
      if (beep_each_step) replay.services.beep();
      step();
    } else {
      platform.move_pointer(pointer_at(c.x, c.y, offset));
      set_button(platform, state, p.pen != 0);
      step();
    }
    previous = c;
    previous_pen = p.pen;
    ++i;

    // Up shortens the wait, Down lengthens it, once per press, for the rest of this layer.
    const bool up_held = platform.key_down_now(vk::kUp);
    const bool down_held = platform.key_down_now(vk::kDown);
    if (up_held && !up_was_held) {
      replay.services.beep();
      w = std::max(4 * w / 5, kFastestWaitMs);
    }
    if (down_held && !down_was_held) {
      replay.services.beep();
      w = 5 * w / 4;
      if (w > kSlowestWaitMs) w = kSlowestWaitMs;
    }
    up_was_held = up_held;
    down_was_held = down_held;

    if (platform.key_down_now(vk::kEscape)) {
      state.draw_out_running = false;
      state.interrupted_index = i;
      state.resume_index = i;
      state.resume_layer = layer;
      set_button(platform, state, false);
      break;
    }
  }
  if (state.draw_out_running) {
    state.interrupted_index = 0;
    state.resume_index = 0;
    state.resume_layer = 0;
  }
}

void draw_out(DrawOut& replay, const ReplayCapture& capture, int start_index, int start_layer,
              std::span<const int> trigger_keys) {
  Services& services = replay.services;
  Platform& platform = services.platform;
  DrawOutState& state = replay.state;

  state.draw_out_running = true;
  if (services.state.portrait_mode) {
    services.beep();
    services.warn(kPortraitRefusal);
    return;
  }
  platform.begin_fine_timer();
  const std::uint64_t now = platform.clock_ms();
  if (state.has_run && now < state.last_draw_out_end + kDrawOutGuardMs) {
    platform.end_fine_timer();
    services.beep();
    return;
  }
  if (!wait_for_release(platform, trigger_keys)) {
    state.draw_out_running = false;
    platform.end_fine_timer();
    return;
  }
  capture(state.snapshot);
  state.snapshot.remembered_pointer = state.remembered_pointer.load();
  ReplayProgress& progress = state.progress;
  progress.total_steps =
      count_replay_steps(state.snapshot, start_index, start_layer, services.settings.subdivide);
  progress.done_steps = 0;
  progress.next_title_ms = 0;
  progress.layer = start_layer;
  progress.overlay.enabled = services.settings.replay_overlay;
  progress.overlay.trigger_key = replay.trigger_key;
  progress.overlay.resume_key = replay.resume_key;
  progress.overlay.corner =
      farthest_corner(state.snapshot, start_index, start_layer, platform.screen_size());
  if (!preview_replay(replay, start_index, start_layer, trigger_keys)) {
    state.draw_out_running = false;
    end_replay_overlay(platform, progress, services.settings.wait_ms, state.resume_layer,
                       state.resume_index);
    platform.end_fine_timer();
    return;
  }
  show_running_overlay(platform, progress, services.settings.wait_ms);
  platform.lower_and_shrink();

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
  services.fit_landscape_canvas();
  platform.set_title(kWindowTitle);
  state.last_draw_out_end = platform.clock_ms();
  state.has_run = true;
  platform.end_fine_timer();
}

std::int32_t duration_estimate_sec(std::int32_t total_points, std::int32_t wait_ms) {
  const std::int64_t product = std::int64_t{total_points} * wait_ms / 1000;
  return static_cast<std::int32_t>(2 * product);
}

StatusText estimate_status_text(std::int32_t total_points, std::int32_t wait_ms) {
  StatusText text;
  text.append_format("About %dsec", duration_estimate_sec(total_points, wait_ms));
  return text;
}

}  // namespace sorami
