/*
 * Chooses where a replay's panel stands, words what it says, and shows or takes it down. Placement
 * follows the plan's joined moves: replay_monitor weighs them by length to pick a monitor, while
 * farthest_corner and warning_place measure the panel's room against them there. The text builders
 * only make strings from the progress. The show and end functions pass these to the overlay and
 * note in paused_shown and finished_until_ms which panel stands; the two follow functions read
 * those marks later to decide whether to hide it.
 */
#include "drawout/replay_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "drawout/draw_out.h"
#include "drawout/replay_progress.h"

namespace sorami {
namespace {

struct Box {
  double left, top, right, bottom;
};

// On each axis at most one difference is positive, and between the edges the 0.0 wins. With edges
// 10 and 20, x = 25 gives max(-15, 0, 5) = 5.
double distance_to_box(double x, double y, const Box& b) {
  const double dx = std::max({b.left - x, 0.0, x - b.right});
  const double dy = std::max({b.top - y, 0.0, y - b.bottom});
  return std::hypot(dx, dy);
}

double distance_to_segment(double x, double y, Point a, Point b) {
  const double vx = static_cast<double>(b.x) - a.x;
  const double vy = static_cast<double>(b.y) - a.y;
  const double length2 = vx * vx + vy * vy;
  // A move of no length has no direction to project on, so t stays 0 and the distance is to a
  // itself.
  double t = length2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / length2 : 0;
  // Beyond an end, that end is the nearest point: from (0,0) to (10,0), the point (13,4) gives t =
  // 1.3, cut to 1, and a distance of 5.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (a.x + t * vx), y - (a.y + t * vy));
}

// Whether the segment crosses the box: the part of it inside each slab, intersected.
bool crosses(Point a, Point b, const Box& box) {
  double t0 = 0;
  double t1 = 1;
  const double d[2] = {static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y};
  const double p[2] = {static_cast<double>(a.x), static_cast<double>(a.y)};
  const double low[2] = {box.left, box.top};
  const double high[2] = {box.right, box.bottom};
  for (int axis = 0; axis < 2; ++axis) {
    // Dividing by a zero way is avoided here: a segment parallel to this slab is inside it for its
    // whole length or not at all.
    if (d[axis] == 0) {
      if (p[axis] < low[axis] || p[axis] > high[axis]) return false;
      continue;
    }
    double enter = (low[axis] - p[axis]) / d[axis];
    double leave = (high[axis] - p[axis]) / d[axis];
    // A segment running toward smaller coordinates meets the high edge first.
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    // From (0,0) to (10,10), a box of x 4..6 and y 8..9 gives shares 0.4..0.6 and 0.8..0.9, which
    // don't overlap: the segment passes by.
    if (t0 > t1) return false;
  }
  return true;
}

double segment_to_box(Point a, Point b, const Box& box) {
  if (crosses(a, b, box)) return 0;
  // Once they don't cross, the shortest way between the two starts at an end of the segment or at
  // a corner of the box, so these two ends and the four corners below are enough.
  double nearest = std::min(distance_to_box(a.x, a.y, box), distance_to_box(b.x, b.y, box));
  for (const double x : {box.left, box.right}) {
    for (const double y : {box.top, box.bottom}) {
      nearest = std::min(nearest, distance_to_segment(x, y, a, b));
    }
  }
  return nearest;
}

// There is no hours part: 3725 seconds read 62:05.
std::string minutes_and_seconds(std::int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

// The formats are the table's literals, each ending in its terminating zero.
std::string figures_line(const ShownText& state_text, const ReplayProgress& progress,
                         std::int32_t wait_ms) {
  // Both languages must take the same arguments in the same order. The state goes in with its
  // length, since a string_view promises no terminating zero.
  constexpr ShownText kFigures{"%.*s　%lld%%　残り %s", "%.*s  %lld%%  %s left"};
  const Language language = progress.overlay.language;
  const std::string_view state = state_text.in(language);
  char text[96];
  std::snprintf(text, sizeof text, kFigures.in(language).data(), static_cast<int>(state.size()),
                state.data(),
                static_cast<long long>(percent_done(progress.done_steps, progress.total_steps)),
                minutes_and_seconds(seconds_left(progress, wait_ms)).c_str());
  return text;
}

// What a key name reads like in a sentence: the status line's leading blank of " Ctrl+" dropped.
std::string_view key_text(const std::string& key) {
  // The result points into key, so key has to outlive it.
  std::string_view text = key;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

}  // namespace

Rect replay_monitor(const ReplayPlan& plan) {
  std::array<double, kMaxMonitors> drawn{};
  std::optional<Point> first;
  for_each_plan_move(plan, [&](Point from, Point to, bool is_drawn) {
    // Noted before undrawn moves are skipped, so that a replay which draws nothing still has a
    // place.
    if (!first) first = from;
    if (!is_drawn) return;
    const Rect* m = plan.screen.monitor_at(plan.screen.clamp(from));
    if (!m) return;
    // The whole length counts for the monitor under the run's start, even if the run goes on to
    // another. The index comes from the pointer's distance into the monitors array.
    drawn[static_cast<std::size_t>(m - plan.screen.monitors.data())] +=
        std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
  });
  // The last line dereferences monitor_at's answer unchecked, so a layout without monitors has to
  // leave here.
  if (plan.screen.count == 0) return {};
  const auto most = std::max_element(drawn.begin(), drawn.begin() + plan.screen.count);
  if (*most > 0) return plan.screen.monitors[static_cast<std::size_t>(most - drawn.begin())];
  const Point at = first.value_or(plan.snapshot->remembered_pointer);
  return *plan.screen.monitor_at(plan.screen.clamp(at));
}

OverlayView warning_place(const ReplayPlan& plan, const Rect& monitor) {
  const double left = monitor.left;
  const double top = monitor.top;
  const double right = monitor.right;
  const double bottom = monitor.bottom;
  // Starts inside out, so that the first point sets all four edges; with no moves it stays so, and
  // the test below skips the places beside it.
  Box drawing{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for_each_plan_move(plan, [&](Point from, Point to, bool) {
    for (const Point p : {from, to}) {
      const double x = std::clamp<double>(p.x, left, right - 1);
      const double y = std::clamp<double>(p.y, top, bottom - 1);
      // The added pixel makes right and bottom exclusive, like the monitor's: a lone point at x =
      // 100 spans 100..101.
      drawing = {std::min(drawing.left, x), std::min(drawing.top, y),
                 std::max(drawing.right, x + 1), std::max(drawing.bottom, y + 1)};
    }
  });
  const int w = kOverlayPanelSize.width;
  const int h = kOverlayPanelSize.height;
  if (drawing.left <= drawing.right) {
    // Centred on the drawing, then kept on the monitor: a drawing from 200 to 400 and a panel 100
    // high give 250. The inner max keeps clamp's bounds in order when the panel is taller than the
    // monitor.
    const int mid_y = static_cast<int>(
        std::clamp((drawing.top + drawing.bottom - h) / 2, top, std::max(top, bottom - h)));
    const int mid_x = static_cast<int>(
        std::clamp((drawing.left + drawing.right - w) / 2, left, std::max(left, right - w)));
    // Right, left, below, above the drawing, each where the monitor has room for the panel.
    const struct {
      bool fits;
      double x, y;
    } beside[] = {{drawing.right + w <= right, drawing.right, static_cast<double>(mid_y)},
                  {drawing.left - w >= left, drawing.left - w, static_cast<double>(mid_y)},
                  {drawing.bottom + h <= bottom, static_cast<double>(mid_x), drawing.bottom},
                  {drawing.top - h >= top, static_cast<double>(mid_x), drawing.top - h}};
    for (const auto& b : beside) {
      if (!b.fits) continue;
      OverlayView view;
      view.corner = ScreenCorner::TopLeft;
      // The area is exactly the panel's size, so the corner chosen within it no longer matters to
      // the place.
      view.panel_area = {static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.x) + w,
                         static_cast<int>(b.y) + h};
      return view;
    }
  }
  OverlayView view;
  view.corner = farthest_corner(plan, monitor);
  view.panel_area = monitor;
  return view;
}

ScreenCorner farthest_corner(const ReplayPlan& plan, const Rect& monitor) {
  // In the order of the boxes below, since one index serves both.
  constexpr std::array<ScreenCorner, 4> kPreference = {
      ScreenCorner::TopRight, ScreenCorner::BottomRight, ScreenCorner::TopLeft,
      ScreenCorner::BottomLeft};
  const double w = kOverlayPanelSize.width;
  const double h = kOverlayPanelSize.height;
  const double left = monitor.left;
  const double top = monitor.top;
  const double right = monitor.right;
  const double bottom = monitor.bottom;
  const std::array<Box, 4> boxes = {
      Box{right - w, top, right, top + h}, Box{right - w, bottom - h, right, bottom},
      Box{left, top, left + w, top + h}, Box{left, bottom - h, left + w, bottom}};
  std::array<double, 4> nearest;
  nearest.fill(HUGE_VAL);
  for_each_plan_move(plan, [&](Point from, Point to, bool) {
    for (std::size_t c = 0; c < boxes.size(); ++c) {
      // A corner already touched can't get any nearer, so its remaining moves are not measured.
      if (nearest[c] > 0) nearest[c] = std::min(nearest[c], segment_to_box(from, to, boxes[c]));
    }
  });
  std::size_t best = 0;
  for (std::size_t c = 1; c < boxes.size(); ++c) {
    // Strictly greater, so a tie keeps the earlier corner: 0, 40, 40, 10 picks the second, bottom
    // right. Without moves all stay at HUGE_VAL and the top right wins.
    if (nearest[c] > nearest[best]) best = c;
  }
  return kPreference[best];
}

std::string running_overlay_text(const ReplayProgress& progress, std::int32_t wait_ms) {
  constexpr ShownText kRunning{"描き出し中", "Drawing out"};
  constexpr ShownText kPaceAndLayer{"はやさ %dms　レイヤー%d", "Speed %dms  layer %d"};
  constexpr ShownText kKeys{"Escキー：キャンセル　↑：速く　↓：遅く",
                            "Esc: cancel  Up: faster  Down: slower"};
  const Language language = progress.overlay.language;
  char second[64];
  // Layers count from 0 inside and from 1 in the panel.
  std::snprintf(second, sizeof second, kPaceAndLayer.in(language).data(), wait_ms,
                progress.layer + 1);
  return figures_line(kRunning, progress, wait_ms) + "\n" + second + "\n" +
         std::string(kKeys.in(language));
}

std::string paused_overlay_text(const ReplayProgress& progress, std::int32_t wait_ms,
                                int resume_layer, int resume_index) {
  constexpr ShownText kPaused{"中断中", "Paused"};
  constexpr ShownText kResumable{"レイヤー%d の中断[%d]から続けられます",
                                 "Can go on from layer %d at [%d]"};
  constexpr ShownText kResumeWith{"再開は ", "Resume: "};
  constexpr ShownText kStartOverWith{"　最初からは ", "  start over: "};
  const Language language = progress.overlay.language;
  char second[96];
  std::snprintf(second, sizeof second, kResumable.in(language).data(), resume_layer + 1,
                resume_index);
  // The reason brings its own line break, so a pause without one leaves no blank line.
  const std::string reason =
      progress.overlay.pause_reason.empty() ? "" : progress.overlay.pause_reason + "\n";
  return figures_line(kPaused, progress, wait_ms) + "\n" + reason + second + "\n" +
         std::string(kResumeWith.in(language)) +
         std::string(key_text(progress.overlay.resume_key)) +
         std::string(kStartOverWith.in(language)) +
         std::string(key_text(progress.overlay.start_over_key));
}

std::string preview_overlay_text(std::int32_t preview_ms, Language language) {
  constexpr ShownText kStartsIn{"描き出しの予告：%d.%d秒後に始まります",
                                "Draw-out ahead: starts in %d.%d s"};
  constexpr ShownText kRest{"\n線が出る場所を表示しています\nEscキー：クリックせずに中止",
                            "\nShowing where the lines will go\nEsc: stop before any click"};
  char first[96];
  // Tenths are cut, not rounded: 2750 ms read 2.7.
  std::snprintf(first, sizeof first, kStartsIn.in(language).data(), preview_ms / 1000,
                preview_ms % 1000 / 100);
  return std::string(first) + std::string(kRest.in(language));
}

std::string off_screen_overlay_text(const ReplayOverlay& overlay) {
  constexpr ShownText kLeaves{"注意：絵が画面からはみ出します\nもう一度 ",
                              "Caution: the picture leaves the screen\nPress "};
  constexpr ShownText kRest{" でそのまま描き出し\nEscキー：中止",
                            " again to draw it out as it is\nEsc: stop"};
  return std::string(kLeaves.in(overlay.language)) + std::string(key_text(overlay.trigger_key)) +
         std::string(kRest.in(overlay.language));
}

void show_running_overlay(Overlay& screen_overlay, ReplayProgress& progress, std::int32_t wait_ms) {
  if (!progress.overlay.enabled) return;
  const std::string text = running_overlay_text(progress, wait_ms);
  screen_overlay.show_overlay({text, progress.overlay.corner, progress.overlay.monitor, false, {}});
  // The running panel has replaced a paused one; a mark left set would let follow_resume_position
  // hide it.
  progress.overlay.paused_shown = false;
}

void end_replay_overlay(Overlay& screen_overlay, ReplayProgress& progress, std::int32_t wait_ms,
                        int resume_layer, int resume_index, std::string_view finished,
                        std::uint64_t now_ms) {
  if (!progress.overlay.enabled) return;
  // Layer 0 at index 0 stands for nothing to resume, here and in follow_resume_position.
  if (resume_layer == 0 && resume_index == 0) {
    progress.overlay.paused_shown = false;
    if (finished.empty()) {
      screen_overlay.hide_overlay();
      return;
    }
    screen_overlay.show_overlay(
        {finished, progress.overlay.corner, progress.overlay.monitor, false, {}});
    // now_ms must come from the clock follow_finished_panel is given later: ending at 12000, the
    // panel is due to go at 17000.
    progress.overlay.finished_until_ms = now_ms + kFinishedPanelMs;
    return;
  }
  const std::string text = paused_overlay_text(progress, wait_ms, resume_layer, resume_index);
  screen_overlay.show_overlay({text, progress.overlay.corner, progress.overlay.monitor, false, {}});
  progress.overlay.paused_shown = true;
}

void follow_resume_position(Overlay& screen_overlay, ReplayOverlay& overlay, int resume_layer,
                            int resume_index) {
  // Hides only while the paused panel is marked as shown; clearing the mark below makes further
  // calls do nothing.
  if (!overlay.paused_shown || resume_layer != 0 || resume_index != 0) return;
  screen_overlay.hide_overlay();
  overlay.paused_shown = false;
}

void follow_finished_panel(Overlay& screen_overlay, ReplayOverlay& overlay, std::uint64_t now_ms) {
  // The deadline itself is already too late: with 17000 the panel stands at 16999 and goes at
  // 17000.
  if (overlay.finished_until_ms == 0 || now_ms < overlay.finished_until_ms) return;
  screen_overlay.hide_overlay();
  overlay.finished_until_ms = 0;
}

}  // namespace sorami
