/*
 * Checks how much of a replay reached the target by comparing the screen before and after it along
 * the strokes' paths. prepare turns the plan into strokes and a screen rectangle, capture_before
 * stores a digest of each pixel in it, and a later capture marks the pixels whose digest differs.
 * score then walks each path and counts the pixels with a change close by, and the share drawn and
 * the choice of strokes to repeat come from those counts. The calls must keep that order, because
 * the digests and the change marks are both indexed row by row within the rectangle that prepare
 * set.
 */
#include "drawout/read_back.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "drawout/draw_out.h"
#include "drawout/frame_holds.h"
#include "drawout/replay_path.h"

namespace sorami {
namespace {

constexpr long long kPathSamplesPerPixel = 4;

// Black ink and white paper, and any two colours but one in 65536, digest apart.
std::uint16_t digest(std::uint32_t pixel) {
  // The mask drops the top byte, so pixels that differ only there count as unchanged. The product
  // wraps modulo 2^32 and its upper 16 bits are kept.
  return static_cast<std::uint16_t>(((pixel & 0xffffffu) * 2654435761u) >> 16);
}

Rect intersection(Rect a, Rect b) {
  // Rectangles that do not overlap give a right edge at or before the left, or a bottom at or
  // above the top, so callers test the result with empty().
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// The pixels of the path of the stroke's points, from positions four to a pixel along it, each
// rounded half up (a diagonal's staircase with it), with the index of the point whose own
// pixel it is (-1 between points); the same pixel may come twice in a row.
template <typename Visit>
void for_each_path_pixel(const ReplaySnapshot& snapshot, const ReadBackStroke& stroke,
                         const Visit& visit) {
  const PointList& list = snapshot.layers[stroke.layer];
  const Vec2 offset = snapshot.offsets[stroke.layer];
  const auto at = [&](int i) {
    const Vec2 c = screen_space(snapshot, list.records[i]);
    return pointer_at(c.x, c.y, offset);
  };
  // The closing up point is reached with the button down: its segment is drawn too.
  const int end = stroke.last + 1 < list.count && list.records[stroke.last + 1].pen == 0
                      ? stroke.last + 1
                      : stroke.last;
  Point previous = at(stroke.first);
  visit(previous, stroke.first);
  for (int i = stroke.first + 1; i <= end; ++i) {
    const Point p = at(i);
    const long long dx = static_cast<long long>(p.x) - previous.x;
    const long long dy = static_cast<long long>(p.y) - previous.y;
    // A move of (2, 1) takes 8 positions: x becomes 1 at k = 2, y becomes 1 at k = 4 and x becomes
    // 2 at k = 6, so the path steps through (1, 0) and (1, 1). Two points on one pixel give zero
    // steps, which skips the loop and its division.
    const long long steps = kPathSamplesPerPixel * std::max(std::llabs(dx), std::llabs(dy));
    for (long long k = 1; k <= steps; ++k) {
      const double t = static_cast<double>(k) / static_cast<double>(steps);
      // floor rounds alike on both sides of zero, which matters for paths that leave the screen:
      // -0.5 goes to 0, where std::round would give -1.
      const auto half_up = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
      visit(Point{half_up(previous.x + t * static_cast<double>(dx)),
                  half_up(previous.y + t * static_cast<double>(dy))},
            k == steps ? i : -1);
    }
    previous = p;
  }
}

}  // namespace

// Keeps a pointer to the plan's snapshot, and the strokes hold indices into its lists, so the
// snapshot must stay alive and unchanged until the last scoring. False means there is nothing to
// compare: no stroke, or none near the screen.
bool ReadBack::prepare(const ReplayPlan& plan, Rect panel) {
  snapshot_ = plan.snapshot;
  panel_ = panel;
  strokes_.clear();
  const ReplaySnapshot& snapshot = *plan.snapshot;
  for (int layer = plan.start_layer; layer < kLayerCount; ++layer) {
    if (!snapshot.visible[layer]) continue;
    const PointList& list = snapshot.layers[layer];
    const int start = layer == plan.start_layer ? plan.start_index : 0;
    if (start >= list.count) continue;
    // As the plan replays it: a resume from the point before its start.
    for (int i = start > 0 ? start - 1 : 0; i < list.count;) {
      if (list.records[i].pen == 0) {
        ++i;
        continue;
      }
      // first and last are both inclusive. Any nonzero pen continues the run, so a change from one
      // nonzero pen to another does not split the stroke.
      ReadBackStroke stroke{layer, i, i};
      while (stroke.last + 1 < list.count && list.records[stroke.last + 1].pen != 0) ++stroke.last;
      strokes_.push_back(stroke);
      i = stroke.last + 1;
    }
  }
  // Starts inverted so that the first pixel sets all four edges; right and bottom are exclusive,
  // hence the + 1 below.
  Rect around{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const ReadBackStroke& stroke : strokes_) {
    for_each_path_pixel(snapshot, stroke, [&](Point p, int) {
      around = {std::min(around.left, p.x), std::min(around.top, p.y),
                std::max(around.right, p.x + 1), std::max(around.bottom, p.y + 1)};
    });
  }
  if (strokes_.empty()) return false;
  // The margin keeps the neighbours that changed_near looks at inside the captured box, even for
  // pixels on the outermost path.
  const int reach = kCoverageReachPx + 1;
  around = {around.left - reach, around.top - reach, around.right + reach, around.bottom + reach};
  box_ = intersection(around, plan.screen.bounds());
  return !box_.empty();
}

// Reads the box in bands through one reused buffer, so full pixels are held for a single band
// only. After a failure before_ has its full size but is partly filled, so compare against it only
// when this returned true.
bool ReadBack::capture_before(ScreenCapture& capture) {
  const auto width = static_cast<std::size_t>(box_.width());
  before_.resize(width * static_cast<std::size_t>(box_.height()));
  band_.resize(width * static_cast<std::size_t>(std::min(kCaptureBandRows, box_.height())));
  for (int top = box_.top; top < box_.bottom; top += kCaptureBandRows) {
    const Rect band{box_.left, top, box_.right, std::min(top + kCaptureBandRows, box_.bottom)};
    if (!capture.capture_screen(band, band_)) return false;
    const std::size_t offset = static_cast<std::size_t>(top - box_.top) * width;
    const std::size_t size = width * static_cast<std::size_t>(band.height());
    for (std::size_t i = 0; i < size; ++i) before_[offset + i] = digest(band_[i]);
  }
  return true;
}

// The part must lie within box_: the indices count from the box's corner, and band_ was sized for
// the box's width. Callers clear changed_ first, so pixels under the panel stay unmarked.
bool ReadBack::capture_changes(ScreenCapture& capture, Rect part) {
  const auto width = static_cast<std::size_t>(box_.width());
  for (int top = part.top; top < part.bottom; top += kCaptureBandRows) {
    const Rect band{part.left, top, part.right, std::min(top + kCaptureBandRows, part.bottom)};
    if (!capture.capture_screen(band, band_)) return false;
    const auto band_width = static_cast<std::size_t>(band.width());
    for (int y = band.top; y < band.bottom; ++y) {
      for (int x = band.left; x < band.right; ++x) {
        // The program's own panel changes as it pleases: it is no ink of the target's.
        if (panel_.contains({x, y})) continue;
        // With a box from (10, 20) to (110, 70), pixel (13, 22) has index 2 * 100 + 3 = 203. The
        // band has its own origin and row width, hence the second index.
        const std::size_t i = static_cast<std::size_t>(y - box_.top) * width +
                              static_cast<std::size_t>(x - box_.left);
        const std::size_t b = static_cast<std::size_t>(y - band.top) * band_width +
                              static_cast<std::size_t>(x - band.left);
        changed_[i] = digest(band_[b]) != before_[i];
      }
    }
  }
  return true;
}

bool ReadBack::capture_after(ScreenCapture& capture) {
  changed_.assign(before_.size(), false);
  if (!capture_changes(capture, box_)) return false;
  score(*snapshot_, strokes_.size());
  return true;
}

// True only on evidence: no strokes, no first capture, a failed read or no countable pixel all
// give false. It overwrites the change marks and the scores of the strokes it looks at, which
// capture_after computes afresh.
bool ReadBack::first_strokes_drew_nothing(ScreenCapture& capture, int strokes) {
  const auto n = std::min(static_cast<std::size_t>(std::max(strokes, 0)), strokes_.size());
  if (n == 0 || before_.empty()) return false;
  Rect part{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (std::size_t s = 0; s < n; ++s) {
    for_each_path_pixel(*snapshot_, strokes_[s], [&](Point p, int) {
      part = {std::min(part.left, p.x), std::min(part.top, p.y), std::max(part.right, p.x + 1),
              std::max(part.bottom, p.y + 1)};
    });
  }
  const int reach = kCoverageReachPx + 1;
  part = intersection(
      {part.left - reach, part.top - reach, part.right + reach, part.bottom + reach}, box_);
  changed_.assign(before_.size(), false);
  if (part.empty() || !capture_changes(capture, part)) return false;
  score(*snapshot_, n);
  std::int64_t samples = 0;
  std::int64_t covered = 0;
  for (std::size_t s = 0; s < n; ++s) {
    samples += strokes_[s].samples;
    covered += strokes_[s].covered;
  }
  return samples > 0 &&
         static_cast<double>(covered) < kNothingDrawnShare * static_cast<double>(samples);
}

// Searches a square of 2 * reach + 1 pixels a side, so a reach of 1 looks at 9 pixels; those
// outside the box are skipped because they have no mark.
bool ReadBack::changed_near(Point p, int reach) const {
  const auto width = static_cast<std::size_t>(box_.width());
  for (int y = p.y - reach; y <= p.y + reach; ++y) {
    for (int x = p.x - reach; x <= p.x + reach; ++x) {
      if (!box_.contains({x, y})) continue;
      if (changed_[static_cast<std::size_t>(y - box_.top) * width +
                   static_cast<std::size_t>(x - box_.left)]) {
        return true;
      }
    }
  }
  return false;
}

void ReadBack::score(const ReplaySnapshot& snapshot, std::size_t strokes) {
  for (std::size_t s = 0; s < strokes_.size() && s < strokes; ++s) {
    ReadBackStroke& stroke = strokes_[s];
    const PointList& list = snapshot.layers[stroke.layer];
    // The path's pixels in order, and which lie near a sharp vertex along it: a target that
    // samples the pointer once a frame cuts the corner by less than the path's reach, so
    // there the ink must lie right at the path.
    path_.clear();
    corner_.clear();
    first_.clear();
    // Positions are taken four to a pixel along the longer axis: the zone is counted in them.
    const long long zone = static_cast<long long>(kCornerZonePx) * kPathSamplesPerPixel;
    long long sample = 0;
    long long zone_until = -1;  // the last position within the zone past a vertex
    for_each_path_pixel(snapshot, stroke, [&](Point p, int point) {
      ++sample;
      // Only repeats in a row are merged, so a path that crosses itself counts the shared pixel at
      // each pass. first_ keeps the position at which each pixel was entered.
      if (path_.empty() || p != path_.back()) {
        path_.push_back(p);
        corner_.push_back(sample <= zone_until);
        first_.push_back(sample);
      }
      if (point < 0 || !sharp_vertex_at(list, point)) return;
      // Marks backwards from the vertex, while zone_until marks the pixels still to come. If the
      // zone were 2 pixels, or 8 positions, a vertex at position 40 would mark pixels entered from
      // 32 to 48. first_ only grows, so the walk can stop at the first pixel outside.
      for (std::size_t k = path_.size(); k-- > 0 && first_[k] >= sample - zone;) corner_[k] = true;
      zone_until = sample + zone;
    });
    stroke.samples = 0;
    stroke.covered = 0;
    stroke.corners_missed = 0;
    for (std::size_t k = 0; k < path_.size(); ++k) {
      const bool corner = corner_[k];
      const Point p = path_[k];
      // Pixels off the screen or under the panel cannot show ink, so they count neither as drawn
      // nor as missed.
      if (!box_.contains(p) || panel_.contains(p)) continue;
      ++stroke.samples;
      const bool inked = changed_near(p, corner ? kCornerReachPx : kCoverageReachPx);
      stroke.covered += inked;
      stroke.corners_missed += corner && !inked;
    }
  }
}

// Weighs strokes by their pixels: 90 of 100 and 10 of 10 give 100 / 110, about 0.91, not the mean
// of the two shares. With nothing to count the result is 1.0.
double ReadBack::fidelity() const {
  std::int64_t samples = 0;
  std::int64_t covered = 0;
  for (const ReadBackStroke& stroke : strokes_) {
    samples += stroke.samples;
    covered += stroke.covered;
  }
  return samples > 0 ? static_cast<double>(covered) / static_cast<double>(samples) : 1.0;
}

// One missed corner pixel is enough, however well the rest is covered; a stroke without countable
// pixels is not repeated.
bool needs_redraw(const ReadBackStroke& stroke) {
  return stroke.samples > 0 && (stroke.corners_missed > 0 ||
                                static_cast<double>(stroke.covered) <
                                    kRedrawBelowCoverage * static_cast<double>(stroke.samples));
}

// The two snapshots must be different objects, since the target's lists are emptied before the
// source is read, and from must hold the points that the strokes index. Returns the number of
// strokes copied, not counting repeats.
int ReadBack::copy_strokes_to_redraw(const ReplaySnapshot& from, ReplaySnapshot& to,
                                     int times) const {
  to.visible = from.visible;
  to.offsets = from.offsets;
  to.origin_marker = from.origin_marker;
  to.remembered_pointer = from.remembered_pointer;
  to.portrait = from.portrait;
  for (PointList& list : to.layers) list.count = 0;
  int copied = 0;
  for (const ReadBackStroke& stroke : strokes_) {
    if (!needs_redraw(stroke)) continue;
    const PointList& source = from.layers[stroke.layer];
    PointList& target = to.layers[stroke.layer];
    const int closing = stroke.last + 1 < source.count && source.records[stroke.last + 1].pen == 0
                            ? stroke.last + 1
                            : stroke.last;
    // Each repeat adds a pen-up record at either end: points 3 to 7 drawn twice need (5 + 2) * 2 =
    // 14 records. A stroke goes in with all its repeats or not at all, and a shorter one later may
    // still fit.
    const int needed = (stroke.last - stroke.first + 1 + 2) * times;
    if (target.count + needed > kPointCapacity) continue;  // the capacity is honoured
    for (int repeat = 0; repeat < times; ++repeat) {
      const PointRecord& start = source.records[stroke.first];
      // The leading up point brings the pointer to the start with the button released, so the
      // stroke is not joined to the one before.
      target.records[target.count++] = {kPenUp, start.x, start.y};
      for (int i = stroke.first; i <= stroke.last; ++i) {
        target.records[target.count++] = source.records[i];
      }
      // The closing up point keeps its own position, because the segment leading to it is drawn
      // too.
      const PointRecord& end = source.records[closing];
      target.records[target.count++] = {kPenUp, end.x, end.y};
    }
    ++copied;
  }
  return copied;
}

std::string fidelity_text(double fidelity, int redrawn, bool drew_nothing, Language language) {
  constexpr ShownText kNothingDrawn{
      "描き出し完了　%.1f%%（描き先に線が出ていません：ツールと色を確かめてください）",
      "Draw-out done  %.1f%% (no lines appear in the target: check its tool and colour)"};
  constexpr ShownText kRedrawn{"描き出し完了　%.1f%%（%d本描き直し）",
                               "Draw-out done  %.1f%% (%d strokes drawn again)"};
  constexpr ShownText kDone{"描き出し完了　%.1f%%", "Draw-out done  %.1f%%"};
  // Cut, not rounded, to a tenth: a drawing the target left a pixel of is not 100%.
  const double percent = std::floor(fidelity * 1000.0) / 10.0;
  // The formats are the table's literals, each ending in its terminating zero.
  char text[160];
  // Tested first, so a target without lines gets the advice even when strokes were drawn again.
  if (drew_nothing) {
    std::snprintf(text, sizeof text, kNothingDrawn.in(language).data(), percent);
  } else if (redrawn > 0) {
    std::snprintf(text, sizeof text, kRedrawn.in(language).data(), percent, redrawn);
  } else {
    std::snprintf(text, sizeof text, kDone.in(language).data(), percent);
  }
  return text;
}

}  // namespace sorami
