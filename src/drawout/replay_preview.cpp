/*
 * Gathers a plan's drawn moves into an outline, puts it on the overlay with a text, then blocks in
 * a polling wait on the platform clock. How that wait ends decides the answer: true leaves the
 * overlay up and lets the replay go on, false hides it first. A plain preview passes by running
 * out its time, a warning only by a second trigger press.
 */
#include "drawout/replay_preview.h"

#include <algorithm>
#include <climits>
#include <string>

#include "drawout/draw_out.h"
#include "drawout/replay_overlay.h"
#include "platform/platform.h"

namespace sorami {
namespace {

enum class Waited { Elapsed, Pressed, Cancelled };

// Sleeps in short steps until the time is up, Esc is pressed (a tap between two reads counts),
// the program is closing, or (when asked for) the trigger is pressed.
Waited wait_in_preview(DrawOut& replay, std::uint64_t until_ms, bool for_second_press) {
  // Esc and a stop request are looked at first, so they win over a trigger press or an elapsed
  // time found in the same round.
  Platform& platform = replay.services.platform;
  for (;;) {
    if (platform.key_presses_since_last_read(vk::kEscape) > 0 || replay.state.stop_requested) {
      return Waited::Cancelled;
    }
    if (for_second_press && replay.trigger_down && replay.trigger_down()) return Waited::Pressed;
    const std::uint64_t now = platform.clock_ms();
    if (now >= until_ms) return Waited::Elapsed;
    // The last sleep is cut to what remains: with 4 ms left it sleeps 4, not 10.
    platform.sleep_ms(
        static_cast<std::uint32_t>(std::min<std::uint64_t>(until_ms - now, kPreviewPollMs)));
  }
}

}  // namespace

std::vector<ScreenLine> replay_outline(const ReplayPlan& plan) {
  std::vector<ScreenLine> lines;
  // The bounds start inverted, so the first drawn point sets both corners.
  Point low{INT_MAX, INT_MAX};
  Point high{INT_MIN, INT_MIN};
  for_each_plan_move(plan, [&](Point from, Point to, bool drawn) {
    if (!drawn) return;
    for (const Point p : {from, to}) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // One line past the limit is stored to mark the overflow; later moves still widen the bounds,
    // so the box covers the whole drawing.
    if (lines.size() <= kOutlineLineLimit) lines.push_back({from, to});
  });
  if (lines.size() <= kOutlineLineLimit) return lines;
  const Point top_right{high.x, low.y};
  const Point bottom_left{low.x, high.y};
  return {{low, top_right}, {top_right, high}, {high, bottom_left}, {bottom_left, low}};
}

bool preview_replay(DrawOut& replay, const ReplayPlan& plan, std::span<const int> trigger_keys,
                    bool off_screen) {
  Platform& platform = replay.services.platform;
  ReplayOverlay& overlay = replay.state.progress.overlay;
  const std::int32_t preview_ms = replay.services.settings.replay_preview_ms;
  if (!overlay.enabled) return true;
  if (!off_screen && preview_ms <= 0) return true;

  const std::vector<ScreenLine> outline = replay_outline(plan);
  const std::string text = off_screen ? off_screen_overlay_text(overlay)
                                      : preview_overlay_text(preview_ms, overlay.language);
  OverlayView view = off_screen ? warning_place(plan, overlay.monitor) : OverlayView{};
  if (!off_screen) {
    view.corner = overlay.corner;
    view.panel_area = overlay.monitor;
  }
  view.text = text;
  view.warning = off_screen;
  view.outline = outline;
  platform.show_overlay(view);
  overlay.paused_shown = false;

  const std::uint64_t now = platform.clock_ms();
  const Waited waited =
      off_screen ? wait_in_preview(replay, now + kSecondPressWaitMs, true)
                 : wait_in_preview(replay, now + static_cast<std::uint64_t>(preview_ms), false);
  if (waited == Waited::Elapsed && !off_screen) return true;
  // The trigger's keys must be up before the replay starts; if that wait fails, the press counts
  // as a cancel.
  if (waited == Waited::Pressed && wait_for_release(platform, trigger_keys)) return true;
  platform.hide_overlay();
  return false;
}

}  // namespace sorami
