#include "drawout/replay_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "drawout/draw_out.h"
#include "drawout/frame_holds.h"
#include "drawout/replay_path.h"
#include "drawout/replay_progress.h"

namespace sorami {
namespace {

// A part of a move, as shares of its way from start to end.
struct Piece {
  double from = 0;
  double to = 0;
};

// The parts of the move from a to b that lie on a monitor, in order. Parts on neighbouring
// monitors that meet (within a pixel and a half of the way) are one part.
struct Pieces {
  std::array<Piece, kMaxMonitors> items{};
  int count = 0;
};

Pieces on_screen_pieces(Point a, Point b, const ScreenLayout& screen) {
  Pieces pieces;
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) {
    if (screen.contains(a)) pieces.items[static_cast<std::size_t>(pieces.count++)] = {0, 1};
    return pieces;
  }
  std::array<Piece, kMaxMonitors> found{};
  int n = 0;
  for (const Rect& m : screen.all()) {
    // The monitor's pixels as a closed box of coordinates.
    const double low[2] = {static_cast<double>(m.left), static_cast<double>(m.top)};
    const double high[2] = {static_cast<double>(m.right) - 1, static_cast<double>(m.bottom) - 1};
    const double start[2] = {static_cast<double>(a.x), static_cast<double>(a.y)};
    const double way[2] = {dx, dy};
    double t0 = 0;
    double t1 = 1;
    bool inside = true;
    for (int axis = 0; axis < 2 && inside; ++axis) {
      if (way[axis] == 0) {
        inside = start[axis] >= low[axis] && start[axis] <= high[axis];
        continue;
      }
      double enter = (low[axis] - start[axis]) / way[axis];
      double leave = (high[axis] - start[axis]) / way[axis];
      if (enter > leave) std::swap(enter, leave);
      t0 = std::max(t0, enter);
      t1 = std::min(t1, leave);
      inside = t0 <= t1;
    }
    if (inside) found[static_cast<std::size_t>(n++)] = {t0, t1};
  }
  std::sort(found.begin(), found.begin() + n,
            [](const Piece& l, const Piece& r) { return l.from < r.from; });
  const double gap = 1.5 / length;
  for (int i = 0; i < n; ++i) {
    const Piece p = found[static_cast<std::size_t>(i)];
    if (pieces.count > 0 &&
        p.from <= pieces.items[static_cast<std::size_t>(pieces.count - 1)].to + gap) {
      Piece& last = pieces.items[static_cast<std::size_t>(pieces.count - 1)];
      last.to = std::max(last.to, p.to);
      continue;
    }
    pieces.items[static_cast<std::size_t>(pieces.count++)] = p;
  }
  // An end on a monitor is reached on it, whatever the rounding of the shares.
  if (pieces.count > 0 && screen.contains(b)) {
    pieces.items[static_cast<std::size_t>(pieces.count - 1)].to = 1;
  }
  if (pieces.count > 0 && screen.contains(a)) pieces.items[0].from = 0;
  return pieces;
}

// Builds the steps in order and hands them on two behind, so that a press can still mark the
// step before it, or be merged into the move it follows.
class PlanBuilder {
 public:
  PlanBuilder(const ReplayPlan& plan, const StepVisitor& visit)
      : plan_(plan), options_(plan.options), visit_(visit) {}

  bool run() {
    const ReplaySnapshot& snapshot = *plan_.snapshot;
    origin_ = snapshot.origin_marker;
    pointer_ = snapshot.remembered_pointer;
    for (int layer = plan_.start_layer; layer < kLayerCount && !stopped_; ++layer) {
      if (!snapshot.visible[layer]) continue;
      const int start = layer == plan_.start_layer ? plan_.start_index : 0;
      if (start >= snapshot.layers[layer].count) continue;
      walk_layer(snapshot.layers[layer], layer, start, snapshot.offsets[layer]);
    }
    return finish();
  }

  // One list alone, at its own coordinates.
  bool run_list(const PointList& list) {
    if (list.count > 0) walk_layer(list, 0, 0, {});
    return finish();
  }

 private:
  bool finish() {
    if (options_.final_motion && pressed_ && !stopped_) final_motion();
    while (!pending_.empty() && !stopped_) hand_on();
    return !stopped_;
  }

  bool on_screen(Point p) const { return !options_.lift_off_screen || plan_.screen.contains(p); }

  ReplayStep step_here() const {
    ReplayStep s;
    s.to = at_;
    s.layer = layer_;
    s.resume_index = resume_;
    return s;
  }

  void hand_on() {
    if (!visit_(pending_.front())) stopped_ = true;
    pending_.pop_front();
  }

  void push(ReplayStep s) {
    if (stopped_) return;
    s.layer_start = layer_start_next_;
    layer_start_next_ = false;
    if (s.button == ButtonChange::Press && !pending_.empty()) {
      pending_.back().press_resume_index = s.resume_index;
    }
    pending_.push_back(s);
    if (pending_.size() > 2) hand_on();
  }

  void move(Point to, bool drawn, bool hold) {
    at_ = to;
    ReplayStep s = step_here();
    s.moves = true;
    s.drawn = drawn;
    s.hold = hold;
    push(s);
  }

  void hold_last(bool hold) {
    if (hold && !pending_.empty()) pending_.back().hold = true;
  }

  void change_button(ButtonChange change) {
    button_ = change == ButtonChange::Press;
    pressed_ = pressed_ || button_;
    ReplayStep& last = pending_.back();
    if (!options_.dwell && last.moves && last.button == ButtonChange::None && last.to == at_) {
      // Without dwelling the button changes on arriving, in the same step.
      last.button = change;
      last.hold = true;
      if (change == ButtonChange::Press && pending_.size() > 1) {
        pending_.front().press_resume_index = last.resume_index;
      }
      return;
    }
    last.hold = true;  // the dwell at the point, before the button changes
    ReplayStep s = step_here();
    s.button = change;
    s.hold = true;
    push(s);
  }

  Point point_of(Point a, Point b, double t) const {
    const Point p{static_cast<int>(std::lround(a.x + t * (static_cast<double>(b.x) - a.x))),
                  static_cast<int>(std::lround(a.y + t * (static_cast<double>(b.y) - a.y)))};
    return plan_.screen.contains(p) ? p : plan_.screen.clamp(p);
  }

  // A move with the pen down: drawn where it lies on a monitor; lifted where it leaves them,
  // from the last pixel on the screen, and pressed again at the first where it comes back. A
  // move that goes nowhere is a step of its own only when it is one of a pen-down move's
  // steps (still), which keep the pace; the move into a stroke's closing point at the last
  // down point's pixel is no step, its release following the dwell there.
  void pen_down_move(Point to, bool hold, bool still = false) {
    if (!options_.lift_off_screen) {
      if (to != at_ || still) {
        move(to, button_, hold);
      } else {
        hold_last(hold);
      }
      return;
    }
    const Point from = at_;
    const Pieces pieces = on_screen_pieces(from, to, plan_.screen);
    if (button_ && (pieces.count == 0 || pieces.items[0].from > 0)) {
      change_button(ButtonChange::Release);
    }
    for (int i = 0; i < pieces.count && !stopped_; ++i) {
      const Piece piece = pieces.items[static_cast<std::size_t>(i)];
      if (!button_) {
        const Point entry = point_of(from, to, piece.from);
        if (piece.to < 1 && point_of(from, to, piece.to) == entry) continue;  // grazes a corner
        if (entry != at_) move(entry, false, false);
        change_button(ButtonChange::Press);
      }
      if (piece.to >= 1) {
        if (to != at_ || still) {
          move(to, true, hold);
        } else {
          hold_last(hold);
        }
        return;
      }
      const Point exit = point_of(from, to, piece.to);
      if (exit != at_) move(exit, true, false);
      change_button(ButtonChange::Release);
    }
    if (to != at_ || still) {
      move(to, false, hold);
    } else {
      hold_last(hold);
    }
  }

  void press_if_on_screen() {
    if (!button_ && on_screen(at_)) change_button(ButtonChange::Press);
  }

  void walk_layer(const PointList& list, int layer, int start, Vec2 offset) {
    const int n = list.count;
    layer_ = layer;
    layer_start_next_ = true;
    button_ = false;
    // The first point replayed is its own predecessor, reached with the button up; a resume
    // starts at the point before the cut, so that the segment into it is drawn whole.
    const int first = start > 0 ? start - 1 : 0;
    Vec2 previous = screen_space(origin_, pointer_, list.records[first]);
    for (int i = first; i < n && !stopped_; ++i) {
      const PointRecord& p = list.records[i];
      const Vec2 c = screen_space(origin_, pointer_, p);
      const Point here = pointer_at(c.x, c.y, offset);
      const std::uint8_t pen_before = i == first ? 0 : list.records[i - 1].pen;
      const bool hold = holds_at(list, i, pen_before);
      resume_ = std::max(i, start);
      if (i > first && p.pen != 0 && p.pen == pen_before) {
        continuation(list, i, previous, c, offset, hold);
      } else {
        if (pen_before != 0) {
          pen_down_move(here, hold);  // the move into a point after a down point draws
        } else {
          move(here, false, hold);
        }
        if (p.pen != 0) {
          press_if_on_screen();
        } else if (button_) {
          change_button(ButtonChange::Release);
        }
      }
      previous = c;
    }
    // A layer that ends on a down point would drag a stray line to the next layer's first
    // point and leave the user's button held.
    if (button_ && !stopped_) change_button(ButtonChange::Release);
  }

  // A pen-down move from the point before: one midpoint and the point, or a step per whole
  // pixel when subdividing; with approach steps near a sharp vertex at either end.
  void continuation(const PointList& list, int i, Vec2 from, Vec2 to, Vec2 offset, bool hold) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const std::int64_t steps = pen_down_steps(dx, dy, options_.subdivide);
    const double length = std::hypot(dx, dy);
    const bool approach = options_.approach && !options_.subdivide && length > 0;
    const auto at = [&](double t) { return pointer_at(from.x + dx * t, from.y + dy * t, offset); };
    if (approach && sharp_vertex_at(list, i - 1)) {
      for (auto d = std::rbegin(kApproachPx); d != std::rend(kApproachPx); ++d) {
        if (*d < length / 2) pen_down_move(at(*d / length), false, true);
      }
    }
    for (std::int64_t k = 1; k < steps && !stopped_; ++k) {
      pen_down_move(at(static_cast<double>(k) / static_cast<double>(steps)), false, true);
    }
    if (approach && sharp_vertex_at(list, i)) {
      for (const double d : kApproachPx) {
        if (d < length / 2) pen_down_move(at(1 - d / length), false, true);
      }
    }
    pen_down_move(pointer_at(to.x, to.y, offset), hold, true);
  }

  // A nudge of one pixel and back, with the button up: the target sees one more motion.
  void final_motion() {
    const Point end = plan_.screen.contains(at_) ? at_ : plan_.screen.clamp(at_);
    Point nudge{end.x + 1, end.y};
    if (!plan_.screen.contains(nudge)) nudge = {end.x - 1, end.y};
    layer_ = kAfterLastLayer;
    resume_ = 0;
    move(nudge, false, false);
    move(end, false, false);
  }

  const ReplayPlan& plan_;
  Vec2 origin_;
  Point pointer_;
  const PlanOptions options_;
  const StepVisitor& visit_;
  std::deque<ReplayStep> pending_;
  bool stopped_ = false;
  bool pressed_ = false;  // a stroke was drawn: the final motion follows its release
  bool layer_start_next_ = false;
  bool button_ = false;
  Point at_;
  int layer_ = 0;
  std::int32_t resume_ = 0;
};

// Whether p lies within a pixel of the line from a to b: a run of moves through it is drawn as
// one line.
bool near_line(Point p, Point a, Point b) {
  const double vx = static_cast<double>(b.x) - a.x;
  const double vy = static_cast<double>(b.y) - a.y;
  const double length2 = vx * vx + vy * vy;
  double t = length2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy)) <= 1.0;
}

}  // namespace

PlanOptions plan_options(const Settings& settings) {
  PlanOptions options;
  options.subdivide = settings.subdivide;
  options.lift_off_screen = settings.lift_pen_off_screen;
  options.dwell = settings.frame_hold_ms > 0;
  options.approach = !settings.subdivide;
  return options;
}

bool walk_plan(const ReplayPlan& plan, const StepVisitor& visit) {
  return PlanBuilder(plan, visit).run();
}

void for_each_plan_move(const ReplayPlan& plan, const MoveVisitor& visit) {
  Point at;
  bool started = false;
  // The run of moves being joined: from where, to where, drawn or not, toward which point.
  struct Run {
    Point from, to;
    bool drawn = false;
    int layer = 0;
    std::int32_t index = 0;
  };
  std::optional<Run> run;
  walk_plan(plan, [&](const ReplayStep& s) {
    if (!s.moves) return true;
    if (!started) {
      at = s.to;
      started = true;
      return true;
    }
    if (run && run->drawn == s.drawn && run->layer == s.layer && run->index == s.resume_index &&
        near_line(run->to, run->from, s.to)) {
      run->to = s.to;
    } else {
      if (run) visit(run->from, run->to, run->drawn);
      run = Run{at, s.to, s.drawn, s.layer, s.resume_index};
    }
    at = s.to;
    return true;
  });
  if (run) visit(run->from, run->to, run->drawn);
}

PlanSummary summarize_plan(const ReplayPlan& plan) {
  PlanSummary summary;
  walk_plan(plan, [&](const ReplayStep& s) {
    ++summary.steps;
    summary.hold_steps += s.hold;
    if (s.button == ButtonChange::Press && !summary.first_press) summary.first_press = s.to;
    if (s.moves && !plan.screen.contains(s.to)) summary.leaves_screen = true;
    return true;
  });
  return summary;
}

PlanSummary summarize_layer(const PointList& list, PlanOptions options) {
  options.lift_off_screen = false;
  options.final_motion = false;
  const ReplayPlan plan{nullptr, 0, 0, {}, options};
  PlanSummary summary;
  PlanBuilder(plan, [&](const ReplayStep& s) {
    ++summary.steps;
    summary.hold_steps += s.hold;
    if (s.button == ButtonChange::Press && !summary.first_press) summary.first_press = s.to;
    return true;
  }).run_list(list);
  return summary;
}

PlanSummary join_layer_summaries(std::span<const PlanSummary> layers, const PlanOptions& options) {
  PlanSummary joined;
  for (const PlanSummary& layer : layers) {
    joined.steps += layer.steps;
    joined.hold_steps += layer.hold_steps;
    if (!joined.first_press) joined.first_press = layer.first_press;
  }
  // The nudge and the move back after the last release.
  if (options.final_motion && joined.first_press) joined.steps += 2;
  return joined;
}

std::int64_t plan_duration_ms(const PlanSummary& summary, std::int32_t wait_ms,
                              std::int32_t frame_hold_ms) {
  return summary.steps * std::max(wait_ms, 0) +
         frame_hold_extra_ms(summary.hold_steps, wait_ms, frame_hold_ms);
}

}  // namespace sorami
