// Draw-out: the visible layers replayed into whatever window lies under the pointer, by moving
// the system pointer and pressing and releasing the left button at a steady pace.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "document/document.h"
#include "document/fixed_text.h"
#include "drawout/read_back.h"
#include "drawout/replay_plan.h"
#include "drawout/replay_progress.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "services/services.h"

namespace sorami {

class Platform;

// What a replay draws, copied when it starts, so that the window thread may go on editing
// while the replay runs without the model.
struct ReplaySnapshot {
  std::array<PointList, kLayerCount> layers;
  std::array<std::uint8_t, kLayerCount> visible{};
  std::array<Vec2, kLayerCount> offsets{};
  Vec2 origin_marker;
  Point remembered_pointer;
  bool portrait = false;  // the layout when the snapshot was taken: a replay is refused in it
};

// Why the last replay stopped before its end.
enum class ReplayStop : std::uint8_t {
  None,
  Escape,              // the user's Esc
  UserMouse,           // the user moved the pointer or pressed the button: a pause, as at Esc
  TargetGone,          // another window covers the next stroke's start, or the target is gone
  TargetDrawsNothing,  // the first strokes read back left the target as it was
  TargetRefusesInput,  // the system refused the injected button (a target with higher rights)
  Closing,             // the program is shutting down
};

struct DrawOutState {
  // Set by the shut-down: a running replay stops as at Esc, and no replay starts any more.
  std::atomic<bool> stop_requested{false};
  std::atomic<ReplayStop> stopped_by{ReplayStop::None};
  // Shared with the window thread, which shows and clears them.
  std::atomic<bool> draw_out_running{false};
  std::atomic<Point> remembered_pointer{Point{}};
  std::atomic<std::int32_t> resume_layer{0};  // (0, 0): nothing to resume
  std::atomic<std::int32_t> resume_index{0};
  std::atomic<std::int32_t> interrupted_index{0};  // shown after a cancel; 0 shows nothing
  // The replay's own.
  bool button_down = false;  // the left-button state last sent
  std::uint64_t pacing_clock = 0;
  bool has_run = false;  // no replay has ended yet, so the 4000 ms guard cannot refuse
  std::uint64_t last_draw_out_end = 0;
  // How long the guard had left when it refused the last start; 0 when it refused none.
  std::uint64_t guard_wait_ms = 0;
  // The top-level window under a new replay's first press; a resume keeps it, so that it never
  // presses into a window that has covered the target meanwhile.
  std::optional<std::uint64_t> target_window;
  ReplayProgress progress;
  ReplaySnapshot snapshot;
  // The target read back after a replay, and the strokes it dropped, drawn again from here.
  ReadBack read_back;
  ReplaySnapshot redraw;
  std::string fidelity;  // what the last replay's read-back said; empty when it read nothing
  // The screen could not be read back once: said then, and not again each replay.
  bool unreadable_screen_said = false;
};

// Fills the snapshot from the model, the layout with it, so that the portrait refusal sees the
// layout of the layers it would replay. The caller decides under which hold: the hotkey monitor
// takes the model lock and commits the work buffer in the same hold.
using ReplayCapture = std::function<void(ReplaySnapshot&)>;
ReplayCapture capture_from(const Document& document, const ShellState& shell);

struct ReplayPlan;

struct DrawOut {
  Services& services;
  DrawOutState& state;
  // Whether the trigger's binding is held now: the second press that confirms a drawing which
  // leaves the screen. None: it cannot be confirmed.
  std::function<bool()> trigger_down = {};
  // The trigger's, the resume function's and draw-out's keys as the status line shows them, for
  // the overlay.
  std::string trigger_key = {};
  std::string resume_key = {};
  std::string start_over_key = {};
  // Where log.txt is written; empty is the working directory.
  std::filesystem::path log_folder = {};
};

// The whole replay from the start index of the start layer: the guards, the preview, the
// window pushed down and shrunk with the overlay shown, the layers, the window fitted to the
// layout then in force. (0, 0) starts anew; the resume position resumes.
// Nothing is injected while any of the trigger's keys is still held (a drag with Shift or Ctrl
// does something else in a paint program); Esc while waiting for them abandons the replay.
// Esc during the replay is read at every step: the button goes up at once and the point being
// moved to becomes the resume position. The steps are the plan's (replay_plan), which a resume
// (start > 0) begins one point earlier, so that the segment into the start point is drawn whole.
void draw_out(DrawOut& replay, const ReplayCapture& capture, int start_index, int start_layer,
              std::span<const int> trigger_keys = {});
// Paces and injects the plan's steps, the replay without its guards, preview and window
// handling; true when it ran to the end, false when a stop ended it (the resume position set).
// With a read-back whose first capture was taken, the first strokes are read back early (after
// a release's wait, the pace starting afresh after it) and a target that drew nothing of them
// pauses the replay.
// hold_ms: the frame hold of the steps, the settings' when negative.
bool inject_plan(DrawOut& replay, const ReplayPlan& plan, ReadBack* early_look = nullptr,
                 std::int32_t hold_ms = -1);
// Waits until none of the keys is held; false when Esc was pressed meanwhile.
bool wait_for_release(Platform& platform, std::span<const int> keys);
// Waits until the next step is due, then advances the pacing clock by exactly the wait.
void pace(Clock& clock, DrawOutState& state, std::int32_t wait_ms);
// Sends a press or a release only when it differs from the state last sent.
void set_button(Input& input, DrawOutState& state, bool down);

// Whether the stop was a fail-safe's pause (with a beep and its reason said).
bool paused_by_fail_safe(ReplayStop why);
// Why a fail-safe paused the replay, as the title and the overlay say it; empty for the other
// stops.
ShownText pause_reason_text(ReplayStop why);

// Said once, at the end of the first replay, where this system cannot read its screen back.
inline constexpr ShownText kUnreadableScreenNote{
    "描き出し完了（画面を読み取れないため、描き上がりは確かめていません）",
    "Draw-out done (the screen cannot be read, so the result was not checked)"};

inline constexpr ShownText kOffScreenWarning{
    " 注意：絵が画面の外にはみ出します（はみ出す所は描きません）",
    " Caution: the picture leaves the screen (what lies outside is not drawn)"};

// The steps of a replay of the document's visible layers on a screen that holds them, as the
// replay's plan takes them with these options.
PlanSummary document_plan_summary(const Document& document, const PlanOptions& options);
// "About %dsec" for a replay of that many milliseconds, in whole seconds rounded up as the
// replay's title and panel show its time left.
StatusText estimate_status_text(std::int64_t ms);
// That text for a replay of the document at the settings' pace and frame holds.
StatusText document_estimate_text(const Document& document, const Settings& settings);

// The pointer found this far or farther from where the replay put it was moved by the user.
inline constexpr int kUserMoveTolerancePx = 4;

// Before a layer's first step the replay lets the target settle this long.
inline constexpr std::uint32_t kLayerSettleMs = 10;
// The user-mouse check is made this long before a step's deadline, so that a confirming
// answer from the server never delays the next move.
inline constexpr std::uint64_t kUserCheckLeadMs = 1;
// A replay may not start within this long of the previous replay's end; a resume may.
inline constexpr std::uint64_t kDrawOutGuardMs = 4000;
// The window's title, which a replay extends with its progress.
inline constexpr std::string_view kWindowTitle = "Sorami";
inline constexpr ShownText kReplayPortraitRefusal{
    "縦画面モードはあくまでオマケです。\n画像を回転させて横画面に収めた上で描き出しを行ってください"
    "。",
    "The portrait layout is only an extra.\nRotate the picture into the landscape layout, then "
    "draw it out."};

}  // namespace sorami
