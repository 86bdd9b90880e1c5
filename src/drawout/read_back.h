// Reading the target back: the screen under the drawing captured before the first press and
// again after the last release, and each stroke's share of its path along which the target
// changed a pixel (its coverage). Strokes the target dropped are drawn again, and the replay
// ends saying how much of the drawing the target shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drawout/replay_plan.h"
#include "platform/ground.h"
#include "platform/screen_capture.h"
#include "platform/shown_text.h"

namespace sorami {

struct ReplaySnapshot;

// A stroke below this coverage is drawn again.
inline constexpr double kRedrawBelowCoverage = 0.9;
// Strokes are drawn again holding at least this long at their presses, releases and corners.
inline constexpr std::int32_t kRedrawHoldMs = 17;
// At most this many passes of drawing again.
inline constexpr int kMaxRedrawPasses = 2;
// Before the capture after the last release: two frames and a target's usual lag.
inline constexpr std::uint32_t kReadBackSettleMs = 150;
// A changed pixel this near a point of the path counts for it; at a sharp vertex and the path
inline constexpr int kCoverageReachPx = 2;
// along the path within this many pixels of a sharp vertex, this near.
inline constexpr int kCornerReachPx = 1;
inline constexpr std::size_t kCornerZonePx = 3;
// The screen is read in bands of this many rows, so that memory stays bounded at any size.
inline constexpr int kCaptureBandRows = 256;
// Below this share of the whole drawing the target drew next to nothing: drawing again would
// only repeat it.
inline constexpr double kNothingDrawnShare = 0.1;
// The early look: once this many strokes have had the settle time since their release, or
// this long after the first press with at least one, the target is read back where they lie.
inline constexpr int kEarlyLookStrokes = 3;
inline constexpr std::uint64_t kEarlyLookAfterMs = 2000;

// A stroke of the drawing: the layer and the points from a run's first down point to its
// last, its path on the screen.
struct ReadBackStroke {
  int layer = 0;
  int first = 0;
  int last = 0;
  std::int64_t samples = 0;  // pixels of its path that can be read back
  std::int64_t covered = 0;  // of those, the ones with a changed pixel near
  // Pixels near its sharp vertices without a changed pixel right at them.
  std::int64_t corners_missed = 0;
};

// Whether the target dropped enough of the stroke to draw it again: too little of its path,
// or a sharp vertex cut.
bool needs_redraw(const ReadBackStroke& stroke);

class ReadBack {
 public:
  // The strokes of the plan's drawing and the box around them on the screen, the panel's
  // rectangle left out. False when there is nothing to read back.
  bool prepare(const ReplayPlan& plan, Rect panel);
  // Captures the box as it is; false when the platform cannot read its screen.
  bool capture_before(ScreenCapture& capture);
  // Captures again and scores every stroke against the first capture.
  bool capture_after(ScreenCapture& capture);
  // Captures only where the first strokes lie and says whether the target drew next to
  // nothing of them (false when it cannot tell).
  bool first_strokes_drew_nothing(ScreenCapture& capture, int strokes);

  // The share of every stroke's readable path the target drew, 0..1.
  double fidelity() const;
  // The strokes that need drawing again, as points: an up point at each one's start, its
  // points, and an up point at its end, each stroke `times` over, into the layers of the
  // snapshot given (which takes the plan's offsets, origin and visibility). Returns how many
  // strokes it copied.
  int copy_strokes_to_redraw(const ReplaySnapshot& from, ReplaySnapshot& to, int times = 1) const;

  const std::vector<ReadBackStroke>& strokes() const { return strokes_; }
  Rect box() const { return box_; }

 private:
  bool changed_near(Point p, int reach) const;
  bool capture_changes(ScreenCapture& capture, Rect part);
  void score(const ReplaySnapshot& snapshot, std::size_t strokes);

  const ReplaySnapshot* snapshot_ = nullptr;
  Rect box_;
  Rect panel_;
  std::vector<ReadBackStroke> strokes_;
  std::vector<std::uint16_t> before_;  // a 16-bit digest of each pixel of the first capture
  std::vector<bool> changed_;
  std::vector<std::uint32_t> band_;
  std::vector<Point> path_;       // a stroke's path being scored
  std::vector<bool> corner_;      // whether each of its pixels lies near a sharp vertex
  std::vector<long long> first_;  // where along the path each of its pixels came first
};

// "描き出し完了　99.8%（2本描き直し）", or with the target drawing nothing the reason.
std::string fidelity_text(double fidelity, int redrawn, bool drew_nothing, Language language);

}  // namespace sorami
