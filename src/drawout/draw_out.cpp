#include "drawout/draw_out.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/saturate.h"
#include "drawout/frame_holds.h"
#include "drawout/replay_overlay.h"
#include "drawout/replay_plan.h"
#include "drawout/replay_preview.h"
#include "platform/platform.h"
#include "storage/point_dump.h"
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

bool paused_by_fail_safe(ReplayStop why) {
  return why == ReplayStop::UserMouse || why == ReplayStop::TargetGone ||
         why == ReplayStop::TargetDrawsNothing || why == ReplayStop::TargetRefusesInput;
}

ShownText pause_reason_text(ReplayStop why) {
  switch (why) {
    case ReplayStop::UserMouse:
      return {"一時停止：マウスが動かされました", "Paused: the mouse was moved"};
    case ReplayStop::TargetGone:
      return {"一時停止：描き先のウィンドウが変わりました", "Paused: the target window changed"};
    case ReplayStop::TargetDrawsNothing:
      return {"一時停止：描き先に線が出ていません（ツールと色を確かめてください）",
              "Paused: no lines appear in the target (check its tool and colour)"};
    case ReplayStop::TargetRefusesInput:
      return {"一時停止：描き先がマウスの入力を受け付けません（管理者として動いていませんか）",
              "Paused: the target refuses the mouse input (is it running as administrator?)"};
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

namespace {

// What a replay holds while it runs: the fine timer, the running flag and the button. However
// the replay ends (its end, a stop, a refusal, an exception from a platform call), the button
// goes up if the replay pressed it, the flag clears and the timer ends.
class ReplayScope {
 public:
  ReplayScope(Platform& platform, DrawOutState& state) : platform_(platform), state_(state) {
    platform_.begin_fine_timer();
    state_.draw_out_running = true;
  }
  ReplayScope(const ReplayScope&) = delete;
  ReplayScope& operator=(const ReplayScope&) = delete;
  ~ReplayScope() {
    state_.draw_out_running = false;
    try {
      set_button(platform_, state_, false);
    } catch (...) {  // NOLINT(bugprone-empty-catch): the timer must end whatever the release did
    }
    try {
      platform_.end_fine_timer();
    } catch (...) {  // NOLINT(bugprone-empty-catch): nothing more can be given back
    }
  }

 private:
  Platform& platform_;
  DrawOutState& state_;
};

// The loop that paces and injects the plan's steps: the steps themselves are the plan's.
class Engine {
 public:
  Engine(DrawOut& replay, const ScreenLayout& screen, ReadBack* early_look, std::int32_t hold_ms)
      : hold_ms_(hold_ms),
        early_look_(early_look),
        replay_(replay),
        platform_(replay.services.platform),
        state_(replay.state),
        settings_(replay.services.settings),
        screen_(screen),
        beep_each_step_(settings_.wait_ms >= kDebugWaitMs) {}

  bool step(const ReplayStep& s) {
    if (s.layer_start && !start_layer(s)) return false;
    if (s.moves) {
      platform_.move_pointer(s.to);
      sent_ = s.to;
    }
    if (s.button != ButtonChange::None) {
      set_button(platform_, state_, s.button == ButtonChange::Press);
      // Nothing reached the target: drawing on would only move the pointer about blindly.
      if (platform_.injection_refused()) {
        stop(ReplayStop::TargetRefusesInput, s.layer, s.resume_index);
        return false;
      }
    }
    // A hold lasts a frame from the move itself, which may have come late.
    const std::uint64_t moved_at = platform_.clock_ms();
    if (beep_each_step_ && state_.button_down) replay_.services.beep();
    if (s.layer != kAfterLastLayer && !after_events(s)) return false;
    const std::int32_t wait = step_wait_ms(s.hold, w_, hold_ms_);
    if (s.hold && hold_ms_ > 0) {
      // From the end of the clock's current millisecond: a hold that a late move shortened
      // could fall within one frame.
      const std::uint64_t earliest = moved_at + 1 + static_cast<std::uint64_t>(hold_ms_);
      const std::uint64_t deadline = state_.pacing_clock + static_cast<std::uint64_t>(wait);
      if (deadline < earliest) state_.pacing_clock += earliest - deadline;
    }
    if (s.layer != kAfterLastLayer && settings_.pause_when_user_takes_mouse) {
      // Just before the deadline, from the last sample, which never waits for the server; only
      // a sample that seems moved is confirmed, and the answer comes before the deadline.
      const std::uint64_t deadline = state_.pacing_clock + static_cast<std::uint64_t>(wait);
      if (platform_.clock_ms() + kUserCheckLeadMs < deadline) {
        platform_.sleep_until_ms(deadline - kUserCheckLeadMs);
      }
      if (user_took_mouse()) {
        stop(ReplayStop::UserMouse, s.layer, s.resume_index);
        return false;
      }
    }
    pace(platform_, state_, wait);
    note_replay_step(platform_, state_.progress, kWindowTitle, w_, wait - w_);
    // Between strokes, once a step's wait is over: the capture falls outside every step's
    // pace, which starts afresh after it, as at a layer's start.
    if (s.button == ButtonChange::Release && target_drew_nothing_so_far()) {
      stop(ReplayStop::TargetDrawsNothing, first_stroke_layer_, first_stroke_index_);
      return false;
    }
    if (looked_now_) {
      looked_now_ = false;
      state_.pacing_clock = platform_.clock_ms();
    }
    return true;
  }

  void stop(ReplayStop reason, int layer, int resume_index) {
    state_.draw_out_running = false;
    set_button(platform_, state_, false);
    // A refused release is the same refusal: a resume starts with a clean answer.
    platform_.injection_refused();
    state_.stopped_by = reason;
    if (layer == kAfterLastLayer) {
      // Everything was drawn: nothing is left to resume.
      layer = 0;
      resume_index = 0;
    }
    state_.interrupted_index = resume_index;
    state_.resume_index = resume_index;
    state_.resume_layer = layer;
    state_.progress.overlay.pause_reason =
        std::string(pause_reason_text(reason).in(state_.progress.overlay.language));
    if (paused_by_fail_safe(reason)) replay_.services.beep();
  }

 private:
  // Esc and the shut-down each stop the replay where it stands.
  bool stopped_by_escape_or_closing(const ReplayStep& s) {
    if (platform_.key_presses_since_last_read(vk::kEscape) > 0) {
      stop(ReplayStop::Escape, s.layer, s.resume_index);
      return true;
    }
    if (state_.stop_requested) {
      stop(ReplayStop::Closing, s.layer, s.resume_index);
      return true;
    }
    return false;
  }

  // A layer starts after a short settle, at the configured wait, with a pace of its own. Esc and
  // the shut-down are read first, so that neither lets the layer's first press through; a first
  // step that presses on arriving is checked for its window before anything is sent.
  bool start_layer(const ReplayStep& s) {
    if (s.button == ButtonChange::Press && !target_shows_at(s.to)) {
      stop(ReplayStop::TargetGone, s.layer, s.resume_index);
      return false;
    }
    platform_.sleep_ms(kLayerSettleMs);
    if (stopped_by_escape_or_closing(s)) return false;
    w_ = settings_.wait_ms;
    state_.pacing_clock = platform_.clock_ms();
    state_.progress.layer = s.layer;
    return true;
  }

  // After a step's events and before its wait: the keys and the window under the next press,
  // so that nothing that may wait for the server falls between a wake-up and the next move. Every
  // press counts, however short. A stop releases the button at once and keeps the point being moved
  // to, whose segment a resume draws again from its start.
  bool after_events(const ReplayStep& s) {
    for (int k = platform_.key_presses_since_last_read(vk::kUp); k > 0; --k) {
      replay_.services.beep();
      w_ = std::max(4 * w_ / 5, kFastestWaitMs);
    }
    for (int k = platform_.key_presses_since_last_read(vk::kDown); k > 0; --k) {
      replay_.services.beep();
      w_ = std::min(5 * w_ / 4, kSlowestWaitMs);
    }
    if (stopped_by_escape_or_closing(s)) return false;
    if (s.button == ButtonChange::Release) note_release();
    if (s.press_resume_index >= 0 && !target_shows_at(s.to)) {
      stop(ReplayStop::TargetGone, s.layer, s.press_resume_index);
      return false;
    }
    return true;
  }

  void note_release() {
    const std::uint64_t now = platform_.clock_ms();
    if (releases_ == 0) first_release_ms_ = now;
    if (releases_ < kEarlyLookStrokes) release_ms_[static_cast<std::size_t>(releases_)] = now;
    ++releases_;
  }

  // Once the first strokes have settled (kEarlyLookStrokes of them, or what there is after
  // kEarlyLookAfterMs), the target is read back where they lie, once, after a release: a
  // target that shows nothing of them (a selection tool, white ink) pauses the replay before
  // it sends the rest blind. A resume starts again from the first stroke.
  bool target_drew_nothing_so_far() {
    if (!early_look_ || looked_ || releases_ == 0) return false;
    const std::uint64_t now = platform_.clock_ms();
    int settled = 0;
    for (int k = 0; k < std::min(releases_, kEarlyLookStrokes); ++k) {
      settled += now >= release_ms_[static_cast<std::size_t>(k)] + kReadBackSettleMs;
    }
    if (settled < kEarlyLookStrokes && now < first_release_ms_ + kEarlyLookAfterMs) return false;
    if (settled == 0) return false;
    looked_ = true;
    looked_now_ = true;
    if (!early_look_->first_strokes_drew_nothing(platform_, settled)) return false;
    const ReadBackStroke& first = early_look_->strokes().front();
    first_stroke_layer_ = first.layer;
    // The resume starts a point before its position: the up point before the stroke.
    first_stroke_index_ = std::max(first.first, 1);
    return true;
  }

  // A stroke is pressed only into the window the replay began on.
  bool target_shows_at(Point p) {
    return !settings_.pause_when_target_changes ||
           platform_.top_level_window_at(screen_.clamp(p)) == state_.target_window;
  }

  // The pointer away from where the replay put it (kept on a monitor, as the system keeps it),
  // or the button pressed while the replay has it up: the user has taken the mouse. A sample
  // may have been taken before the system handled the last move: one that seems moved is
  // confirmed by asking the system on the replay's own connection, which answers after it.
  bool user_took_mouse() {
    const auto far = [](Point a, Point b) {
      return std::abs(a.x - b.x) >= kUserMoveTolerancePx ||
             std::abs(a.y - b.y) >= kUserMoveTolerancePx;
    };
    const Point expected = screen_.clamp(sent_);
    const std::optional<Point> seen = platform_.pointer_sample();
    const bool moved =
        seen && far(*seen, expected) && far(platform_.pointer_position_confirmed(), expected);
    return moved || (!state_.button_down && platform_.left_button_down_now());
  }

  const std::int32_t hold_ms_;  // the frame hold in force
  ReadBack* const early_look_;
  bool looked_ = false;
  bool looked_now_ = false;  // the look was made at this step: the pace starts afresh
  int releases_ = 0;
  std::array<std::uint64_t, kEarlyLookStrokes> release_ms_{};
  std::uint64_t first_release_ms_ = 0;
  int first_stroke_layer_ = 0;
  int first_stroke_index_ = 0;
  DrawOut& replay_;
  Platform& platform_;
  DrawOutState& state_;
  const Settings& settings_;
  const ScreenLayout& screen_;
  const bool beep_each_step_;
  std::int32_t w_ = 0;
  Point sent_;  // where the replay last put the pointer
};

}  // namespace

bool inject_plan(DrawOut& replay, const ReplayPlan& plan, ReadBack* early_look,
                 std::int32_t hold_ms) {
  Engine engine(replay, plan.screen, early_look,
                hold_ms >= 0 ? hold_ms : replay.services.settings.frame_hold_ms);
  return walk_plan(plan, [&](const ReplayStep& s) { return engine.step(s); });
}

namespace {

// The panel's room in its corner of its monitor, which the read-back leaves out.
Rect panel_room(const ReplayOverlay& overlay) {
  if (!overlay.enabled) return {};
  const Rect m = overlay.monitor;
  const bool right =
      overlay.corner == ScreenCorner::TopRight || overlay.corner == ScreenCorner::BottomRight;
  const bool bottom =
      overlay.corner == ScreenCorner::BottomLeft || overlay.corner == ScreenCorner::BottomRight;
  const int left = right ? m.right - kOverlayPanelSize.width : m.left;
  const int top = bottom ? m.bottom - kOverlayPanelSize.height : m.top;
  return {left, top, left + kOverlayPanelSize.width, top + kOverlayPanelSize.height};
}

// "redrawn in pass 1: layer 2, points 40-52: 84.2% of 57 px, 3 px cut at corners"
std::string redraw_log_line(const ReadBackStroke& stroke, int pass) {
  char line[160];
  std::snprintf(line, sizeof line,
                "redrawn in pass %d: layer %d, points %d-%d: %.1f%% of %lld px, %lld px cut at "
                "corners\n",
                pass, stroke.layer + 1, stroke.first, stroke.last,
                100.0 * static_cast<double>(stroke.covered) / static_cast<double>(stroke.samples),
                static_cast<long long>(stroke.samples),
                static_cast<long long>(stroke.corners_missed));
  return line;
}

// After a replay that ran to its end: the target read back once it has settled, the strokes it
// dropped drawn again (at most twice), and what it shows said. A stop while drawing again
// ends it there, with nothing to resume: the drawing itself was done.
void read_back_and_redraw(DrawOut& replay, const ReplayPlan& plan) {
  Platform& platform = replay.services.platform;
  DrawOutState& state = replay.state;
  ReadBack& read_back = state.read_back;
  platform.sleep_ms(kReadBackSettleMs);
  if (!read_back.capture_after(platform)) return;
  const bool drew_nothing = read_back.fidelity() < kNothingDrawnShare;
  std::vector<bool> redrawn(read_back.strokes().size(), false);
  std::string log;  // what log.txt gets: each stroke drawn again as found, then the figure
  for (int pass = 0; pass < kMaxRedrawPasses && !drew_nothing; ++pass) {
    const auto& strokes = read_back.strokes();
    for (std::size_t s = 0; s < strokes.size(); ++s) {
      if (!needs_redraw(strokes[s])) continue;
      redrawn[s] = true;
      log += redraw_log_line(strokes[s], pass + 1);
    }
    // No read-back follows the last pass to catch what the target drops of it again: it draws
    // each stroke twice, so that a target losing one press in a few keeps none of them lost.
    const int times = pass + 1 == kMaxRedrawPasses ? 2 : 1;
    if (read_back.copy_strokes_to_redraw(state.snapshot, state.redraw, times) == 0) break;
    // Drawn again with the frame holds and the dwell, whatever the first pass had: what the
    // target dropped it may have dropped for want of them.
    const std::int32_t hold_ms = std::max(replay.services.settings.frame_hold_ms, kRedrawHoldMs);
    PlanOptions careful = plan.options;
    careful.dwell = true;
    const ReplayPlan again{&state.redraw, 0, 0, plan.screen, careful};
    const PlanSummary more = summarize_plan(again);
    state.progress.total_steps += more.steps;
    state.progress.hold_ms_left +=
        frame_hold_extra_ms(more.hold_steps, replay.services.settings.wait_ms, hold_ms);
    const bool finished = inject_plan(replay, again, nullptr, hold_ms);
    if (!finished) {
      state.resume_layer = 0;
      state.resume_index = 0;
      state.interrupted_index = 0;
      state.stopped_by = ReplayStop::None;
      state.draw_out_running = true;
    }
    platform.sleep_ms(kReadBackSettleMs);
    if (!read_back.capture_after(platform) || !finished) break;
  }
  state.fidelity = fidelity_text(read_back.fidelity(),
                                 static_cast<int>(std::count(redrawn.begin(), redrawn.end(), true)),
                                 drew_nothing, replay.services.settings.language);
  append_to_log(log + state.fidelity + "\n", platform, replay.services.settings.language,
                replay.log_folder);
}

}  // namespace

void draw_out(DrawOut& replay, const ReplayCapture& capture, int start_index, int start_layer,
              std::span<const int> trigger_keys) {
  Services& services = replay.services;
  Platform& platform = services.platform;
  DrawOutState& state = replay.state;

  if (state.stop_requested) return;
  state.stopped_by = ReplayStop::None;
  state.guard_wait_ms = 0;
  const ReplayScope scope(platform, state);
  const std::uint64_t now = platform.clock_ms();
  // The guard keeps a trigger still pressed from starting a finished replay again; a resume
  // only goes on with one that stopped, and the paused panel asks for it.
  const bool resuming = start_index != 0 || start_layer != 0;
  if (!resuming && state.has_run && now < state.last_draw_out_end + kDrawOutGuardMs) {
    services.beep();
    state.guard_wait_ms = state.last_draw_out_end + kDrawOutGuardMs - now;
    return;
  }
  // Presses from before the replay are not for it; Esc pressed while the trigger was held, or
  // still held, abandons it.
  for (const int key : {vk::kUp, vk::kDown, vk::kEscape}) platform.key_presses_since_last_read(key);
  if (!wait_for_release(platform, trigger_keys) ||
      platform.key_presses_since_last_read(vk::kEscape) > 0 || platform.key_down_now(vk::kEscape)) {
    return;
  }
  // The layout is checked with the snapshot: a layout key pressed while the trigger was still
  // held has had its effect by now.
  capture(state.snapshot);
  if (state.snapshot.portrait) {
    services.beep();
    services.warn(kReplayPortraitRefusal);
    return;
  }
  state.snapshot.remembered_pointer = state.remembered_pointer.load();
  const ReplayPlan plan{&state.snapshot, start_index, start_layer, platform.screen_layout(),
                        plan_options(services.settings)};
  const PlanSummary summary = summarize_plan(plan);
  const bool off_screen = summary.leaves_screen && plan.options.lift_off_screen;
  if (off_screen) {
    platform.set_title(std::string(kWindowTitle) + std::string(services.text(kOffScreenWarning)));
  }
  ReplayProgress& progress = state.progress;
  // A resume counts over the whole drawing: what came before the cut is done.
  progress.total_steps =
      resuming ? std::max(summarize_plan({plan.snapshot, 0, 0, plan.screen, plan.options}).steps,
                          summary.steps)
               : summary.steps;
  progress.done_steps = progress.total_steps - summary.steps;
  progress.next_title_ms = 0;
  progress.hold_ms_left = frame_hold_extra_ms(summary.hold_steps, services.settings.wait_ms,
                                              services.settings.frame_hold_ms);
  progress.layer = start_layer;
  progress.overlay.enabled = services.settings.replay_overlay;
  progress.overlay.language = services.settings.language;
  progress.overlay.trigger_key = replay.trigger_key;
  progress.overlay.resume_key = replay.resume_key;
  progress.overlay.start_over_key = replay.start_over_key;
  progress.overlay.pause_reason.clear();
  progress.overlay.finished_until_ms = 0;
  if (progress.overlay.enabled) {
    progress.overlay.monitor = replay_monitor(plan);
    progress.overlay.corner = farthest_corner(plan, progress.overlay.monitor);
  }
  if (!preview_replay(replay, plan, trigger_keys, off_screen)) {
    // A replay given up before it began takes its warning from the title with it.
    if (off_screen) platform.set_title(kWindowTitle);
    state.draw_out_running = false;
    end_replay_overlay(platform, progress, services.settings.wait_ms, state.resume_layer,
                       state.resume_index);
    return;
  }
  show_running_overlay(platform, progress, services.settings.wait_ms);
  platform.lower_and_shrink();
  if (!resuming || !state.target_window) {
    // The window under the first press (the pointer may rest beside it, over the desktop),
    // taken once the main window is out of the way, which may have covered it.
    state.target_window = platform.top_level_window_at(
        plan.screen.clamp(summary.first_press.value_or(platform.pointer_position())));
  }

  // The screen under the drawing as it was, before the first press; off the steps' pace.
  state.fidelity.clear();
  const bool verifying = services.settings.verify_replay &&
                         state.read_back.prepare(plan, panel_room(progress.overlay));
  // The preview's outline and the main window leave the screen asynchronously, and the target
  // repaints what they uncover: once the screen shows it can be read, it settles first, or the
  // outline's pixels would count as the target's ink along the whole path.
  bool reading_back = verifying && state.read_back.capture_before(platform);
  if (reading_back) {
    platform.sleep_ms(kReadBackSettleMs);
    reading_back = state.read_back.capture_before(platform);
  }
  state.interrupted_index = 0;
  if (inject_plan(replay, plan, reading_back ? &state.read_back : nullptr)) {
    state.interrupted_index = 0;
    state.resume_index = 0;
    state.resume_layer = 0;
    if (reading_back) {
      read_back_and_redraw(replay, plan);
    } else if (verifying && !state.unreadable_screen_said) {
      state.unreadable_screen_said = true;
      state.fidelity = services.text(kUnreadableScreenNote);
    }
  }

  end_replay_overlay(platform, progress, services.settings.wait_ms, state.resume_layer,
                     state.resume_index, state.fidelity, platform.clock_ms());
  services.beep();
  // The user may have switched the layout while the replay ran.
  services.fit_canvas();
  platform.set_title(state.fidelity.empty() ? std::string(kWindowTitle)
                                            : std::string(kWindowTitle) + " " + state.fidelity);
  state.last_draw_out_end = platform.clock_ms();
  state.has_run = true;
}

PlanSummary document_plan_summary(const Document& document, const PlanOptions& options) {
  std::array<PlanSummary, kLayerCount> layers{};
  for (int l = 0; l < kLayerCount; ++l) {
    if (document.layer_visible[l]) layers[l] = summarize_layer(document.layer_store[l], options);
  }
  return join_layer_summaries(layers, options);
}

StatusText estimate_status_text(std::int64_t ms) {
  StatusText text;
  text.append_format("About %lldsec",
                     static_cast<long long>((std::max<std::int64_t>(ms, 0) + 999) / 1000));
  return text;
}

StatusText document_estimate_text(const Document& document, const Settings& settings) {
  return estimate_status_text(
      plan_duration_ms(document_plan_summary(document, plan_options(settings)), settings.wait_ms,
                       settings.frame_hold_ms));
}

}  // namespace sorami
