// The replay as one plan: every step it takes, built from the snapshot in the order it takes
// them, each with its screen position, its button change, its hold and the point it comes
// from. The engine paces and injects the steps; the preview's outline, the panel's place, the
// target window of the first press, the off-screen warning, the step count and the time left
// all read the same steps, so none of them can disagree with what is injected.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "document/point_list.h"
#include "drawout/frame_holds.h"
#include "platform/screen_layout.h"
#include "storage/settings_record.h"

namespace sorami {

struct ReplaySnapshot;

enum class ButtonChange : std::uint8_t { None, Press, Release };

// Where a step that ends the replay (the motion after the last release) says it comes from: a
// stop there leaves nothing to resume.
inline constexpr int kAfterLastLayer = -1;

struct ReplayStep {
  Point to;            // the pointer after the step as asked for; the system keeps it on a monitor
  bool moves = false;  // a pointer move to `to` is sent
  ButtonChange button = ButtonChange::None;  // sent after the move
  bool drawn = false;        // the move is made with the button held: it draws a line
  bool hold = false;         // the step waits at least a frame after its events
  bool layer_start = false;  // the layer's first step: the pace starts afresh before it
  // The next step presses here: the window under the press is checked before this step's wait.
  // -1 when it does not; else the position a stop for that check resumes at.
  std::int32_t press_resume_index = -1;
  int layer = 0;
  std::int32_t resume_index = 0;  // a stop at this step resumes here: the point being moved to
  bool operator==(const ReplayStep&) const = default;
};

struct PlanOptions {
  bool subdivide = false;
  // The pen lifts where the path leaves every monitor (the pointer would stop at the edge and
  // draw along it); a move that crosses the edge draws its visible part.
  bool lift_off_screen = true;
  // A press or a release is a step of its own after a held step at its point, so that a target
  // that samples the pointer once a frame sees the pointer there with the button as before.
  bool dwell = true;
  // A few short steps into and out of every sharp vertex, which targets that smooth the
  // pointer's path would otherwise round off.
  bool approach = true;
  // One motion after the last release (of a replay that pressed at all), for a target that
  // draws a stroke's last segment only at the next pointer event.
  bool final_motion = true;
  bool operator==(const PlanOptions&) const = default;
};

// The options the settings ask for: dwelling only where a hold lasts a frame, and no approach
// steps while every pen-down move is walked pixel by pixel anyway.
PlanOptions plan_options(const Settings& settings);

// The approach steps' distances from a sharp vertex, in pixels, farthest first.
inline constexpr double kApproachPx[] = {3.0, 1.0};

struct ReplayPlan {
  const ReplaySnapshot* snapshot = nullptr;
  int start_index = 0;  // (0, 0): from the start; else the resume position
  int start_layer = 0;
  ScreenLayout screen;
  PlanOptions options;
};

// Visits every step in order until the visitor returns false; false when it stopped the walk.
using StepVisitor = std::function<bool(const ReplayStep&)>;
bool walk_plan(const ReplayPlan& plan, const StepVisitor& visit);

// Each pointer move of the plan, with where it starts and whether it draws; consecutive moves
// toward one point, drawn alike and within a pixel of one line, are one move.
using MoveVisitor = std::function<void(Point from, Point to, bool drawn)>;
void for_each_plan_move(const ReplayPlan& plan, const MoveVisitor& visit);

struct PlanSummary {
  std::int64_t steps = 0;
  std::int64_t hold_steps = 0;
  std::optional<Point> first_press;  // where the button first goes down
  bool leaves_screen = false;        // a position asked for lies off every monitor
};
PlanSummary summarize_plan(const ReplayPlan& plan);
// The steps of one list's replay on a screen that holds it, without the replay's final motion:
// the visible layers' add up to the plan's (and the final motion's two steps after a press)
// wherever the drawing stays on the screen, so the window's estimate agrees with the replay's.
PlanSummary summarize_layer(const PointList& list, PlanOptions options);
// The visible layers' summaries as one replay of them: with the final motion after a press.
PlanSummary join_layer_summaries(std::span<const PlanSummary> layers, const PlanOptions& options);
// How long the steps take at the wait, with what the frame holds add: the time left that the
// replay's title and panel start from, and the window's estimate.
std::int64_t plan_duration_ms(const PlanSummary& summary, std::int32_t wait_ms,
                              std::int32_t frame_hold_ms);

// How long a step waits at the wait in force: a held step at least a frame from the end of the
// clock's current millisecond, which is when its move went out (a hold of 0 holds nothing).
inline std::int32_t step_wait_ms(bool hold, std::int32_t wait_ms, std::int32_t frame_hold_ms) {
  const std::int32_t held_ms = frame_hold_ms + kHoldClockCutMs;
  return hold && frame_hold_ms > 0 && held_ms > wait_ms ? held_ms : wait_ms;
}

}  // namespace sorami
