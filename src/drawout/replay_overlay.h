// The replay's overlay: a panel of the program's own in the screen corner farthest from the
// drawing's path, which tells how far the replay is, how long it still takes, at which speed,
// in which layer, and which keys act now; after a cancel it says the replay is paused and how
// to resume. The main window lies shrunk at the bottom of the stack meanwhile, so this is all
// the user sees of a replay. Shown and updated only by the replay's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drawout/replay_plan.h"
#include "platform/overlay.h"
#include "platform/shown_text.h"

namespace sorami {

struct ReplayProgress;

struct ReplayOverlay {
  bool enabled = false;                    // the setting as the replay began
  Language language = Language::Japanese;  // the window's, in which the panel speaks
  Rect monitor;                            // where the replay draws: the panel stands in its corner
  ScreenCorner corner = ScreenCorner::BottomRight;
  std::string trigger_key;     // the keys as the status line shows them: the one pressed,
  std::string resume_key;      // the one that resumes,
  std::string start_over_key;  // and draw-out's, which starts over
  // Why a fail-safe paused the replay (pause_reason_text), shown in the paused panel; empty
  // after Esc.
  std::string pause_reason;
  bool paused_shown = false;  // the paused panel is on the screen
  // The finished panel, with what the read-back measured, stands until then; 0: not shown.
  std::uint64_t finished_until_ms = 0;
};

// How long the finished panel stands after a replay.
inline constexpr std::uint64_t kFinishedPanelMs = 5000;

// The monitor where the replay draws the most (by the length of its lines), else where it
// first moves; every monitor's box when there are none.
Rect replay_monitor(const ReplayPlan& plan);
// The corner of the monitor whose panel lies farthest from every move of the replay (ties go to
// the top right, then the bottom right, the top left, the bottom left).
ScreenCorner farthest_corner(const ReplayPlan& plan, const Rect& monitor);
// Where the off-screen warning stands: a panel's room beside the drawing's part on the monitor
// (right of it, else left, below, above), within the monitor; its farthest corner when the
// drawing leaves no room.
OverlayView warning_place(const ReplayPlan& plan, const Rect& monitor);

// The texts, each a few lines.
std::string running_overlay_text(const ReplayProgress& progress, std::int32_t wait_ms);
std::string paused_overlay_text(const ReplayProgress& progress, std::int32_t wait_ms,
                                int resume_layer, int resume_index);
std::string preview_overlay_text(std::int32_t preview_ms, Language language);
std::string off_screen_overlay_text(const ReplayOverlay& overlay);

// The running panel, replacing whatever the overlay showed; nothing when it is off.
void show_running_overlay(Overlay& screen_overlay, ReplayProgress& progress, std::int32_t wait_ms);
// At the end of a replay: the paused panel while there is something to resume, else the
// finished panel with what the read-back said (from now on, for its time), else nothing.
void end_replay_overlay(Overlay& screen_overlay, ReplayProgress& progress, std::int32_t wait_ms,
                        int resume_layer, int resume_index, std::string_view finished = {},
                        std::uint64_t now_ms = 0);
// The finished panel goes once its time is up.
void follow_finished_panel(Overlay& screen_overlay, ReplayOverlay& overlay, std::uint64_t now_ms);
// The paused panel goes once there is nothing left to resume (a load cleared the position).
void follow_resume_position(Overlay& screen_overlay, ReplayOverlay& overlay, int resume_layer,
                            int resume_index);

}  // namespace sorami
