// The fake platform's screen: what a target of known faults draws of the injected events.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/fake/fake_platform.h"

namespace sorami {
namespace {

constexpr std::uint32_t kWhite = 0xffffff;
constexpr std::uint32_t kInk = 0x000000;
// Kept as a fraction, about 16.67 ms, so that frame ends do not drift from 60 a second: frame 3
// ends at 50 ms, where whole steps of 16 would give 48.
constexpr double kFrameMs = 1000.0 / 60.0;

// A line of whole pixels from a to b, both ends included, written where it meets the area.
void plot_line(Rect area, std::span<std::uint32_t> pixels, Point a, Point b) {
  const int dx = std::abs(b.x - a.x);
  const int dy = std::abs(b.y - a.y);
  // At least one step, so a line from a point to itself divides by 1 and still marks its pixel.
  // From (0, 0) to (4, 2) takes 4 steps, and y runs 0, 1, 1, 2, 2 as lround rounds halves away
  // from zero.
  const int steps = std::max({dx, dy, 1});
  for (int k = 0; k <= steps; ++k) {
    const double t = static_cast<double>(k) / steps;
    const Point p{static_cast<int>(std::lround(a.x + t * (b.x - a.x))),
                  static_cast<int>(std::lround(a.y + t * (b.y - a.y)))};
    // Tested pixel by pixel, so a line that leaves the area and returns keeps its inner parts, and
    // the index below stays within the area's rows.
    if (!area.contains(p)) continue;
    pixels[static_cast<std::size_t>(p.y - area.top) * static_cast<std::size_t>(area.width()) +
           static_cast<std::size_t>(p.x - area.left)] = kInk;
  }
}

}  // namespace

void FakePlatform::simulate_target(Target target) {
  target_ = target;
}

// Replays the whole event log into the buffer at each call, so nothing drawn carries over between
// captures. The buffer must hold at least width times height pixels, in rows without gaps.
bool FakePlatform::capture_screen(Rect area, std::span<std::uint32_t> pixels) {
  if (!target_ || area.empty()) return false;
  advance_ms(target_->capture_ms);
  const std::size_t size =
      static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height());
  std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(size), kWhite);
  if (target_->draws_nothing) return true;
  const std::uint64_t now_ms = now();
  // Held at 0, since the unsigned difference would wrap. With late_ms 50 at 1000100, only events
  // up to 1000050 show.
  const std::uint64_t until = now_ms > target_->late_ms ? now_ms - target_->late_ms : 0;
  const std::vector<InjectedEvent> events = events_.merged();
  int strokes = 0;
  bool dropped = false;
  const auto pressed = [&] {
    ++strokes;
    // With 3, strokes 3 and 6 are dropped. The flag holds until the next press, so a whole stroke
    // is lost.
    dropped = target_->drop_every_nth_stroke > 0 && strokes % target_->drop_every_nth_stroke == 0;
  };
  if (!target_->per_frame) {
    bool down = false;
    Point at;
    for (const InjectedEvent& e : events) {
      if (e.time_ms > until) break;
      const Point p{e.x, e.y};
      // Tested before the press is taken in: a press draws nothing by itself but leaves its
      // position in at, where the first line starts.
      if (e.kind == InjectedEvent::Kind::Move && down && !dropped) plot_line(area, pixels, at, p);
      if (e.kind == InjectedEvent::Kind::Press) pressed();
      if (e.kind != InjectedEvent::Kind::Move) down = e.kind == InjectedEvent::Kind::Press;
      at = p;
    }
    return true;
  }
  // Once a frame the target looks at the pointer and the button as they are then.
  Point at;
  bool down = false;
  Point seen;
  bool seen_down = false;
  std::size_t next = 0;
  // The frame in which the first event falls, which spares walking the empty frames since time 0.
  // An event at 1000010 lies in frame 60000, and the first look comes at the end of it, 60001 *
  // 16.67 ms.
  const auto first_frame =
      events.empty()
          ? 0
          : static_cast<std::uint64_t>(static_cast<double>(events[0].time_ms) / kFrameMs);
  for (auto frame = first_frame + 1;
       static_cast<double>(frame) * kFrameMs <= static_cast<double>(until); ++frame) {
    const double frame_end = static_cast<double>(frame) * kFrameMs;
    // Only the state after the frame's last event survives, so a press and release within one
    // frame are never seen, and a release and new press between two looks join into one stroke.
    while (next < events.size() && static_cast<double>(events[next].time_ms) < frame_end) {
      const InjectedEvent& e = events[next++];
      at = {e.x, e.y};
      if (e.kind != InjectedEvent::Kind::Move) down = e.kind == InjectedEvent::Kind::Press;
    }
    if (down && !seen_down) pressed();
    if (down && seen_down && !dropped) plot_line(area, pixels, seen, at);
    seen = at;
    seen_down = down;
    // Nothing can change once the log is used up and the button is up. With the button still down
    // the loop runs on to the last frame by until.
    if (next == events.size() && !down) break;
  }
  return true;
}

}  // namespace sorami
