#include "pictures/strokes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sorami {
namespace {

constexpr double kToleranceStep = 1.5;
// The first step when the starting tolerance is none, and the last one tried: coarser than
// this a line no longer looks like itself, and leaving out the smallest strokes costs less.
constexpr double kFirstRaisedTolerance = 0.25;
constexpr double kCoarsestTolerance = 8.0;

double squared_distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = 0.0;
  if (length2 > 0.0) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
  const double ex = p.x - (a.x + t * dx);
  const double ey = p.y - (a.y + t * dy);
  return ex * ex + ey * ey;
}

// Ranks the points between first and last down Douglas-Peucker's split tree, whose splits do
// not depend on the tolerance: each split point's rank is its distance from the chord, or its
// parent split's rank when that is smaller. A split no farther than the floor, the least
// tolerance that will be asked, leaves its points unranked (0), as all below it would rank no
// higher. An explicit stack: a stroke of a million points must not recurse a million deep.
void rank_splits(const Stroke& stroke, std::size_t first, std::size_t last, double above,
                 double floor, std::vector<double>& rank) {
  struct Span {
    std::size_t a, b;
    double above;
  };
  std::vector<Span> pending{{first, last, above}};
  while (!pending.empty()) {
    const Span span = pending.back();
    pending.pop_back();
    if (span.b - span.a < 2) continue;
    double farthest = -1.0;
    std::size_t at = span.a;
    for (std::size_t i = span.a + 1; i < span.b; ++i) {
      const double d = squared_distance_to_segment(stroke[i], stroke[span.a], stroke[span.b]);
      if (d > farthest) {
        farthest = d;
        at = i;
      }
    }
    const double distance = std::sqrt(farthest);
    if (distance <= floor) continue;
    rank[at] = std::min(distance, span.above);
    pending.push_back({span.a, at, rank[at]});
    pending.push_back({at, span.b, rank[at]});
  }
}

// Every point's rank: the stroke simplified at a tolerance of at least the floor keeps exactly
// the points ranked above it. The ends, and a closed stroke's farthest point from its start,
// are always kept.
std::vector<double> point_ranks(const Stroke& stroke, double floor) {
  constexpr double kAlways = std::numeric_limits<double>::infinity();
  if (stroke.size() < 3) return std::vector<double>(stroke.size(), kAlways);
  std::vector<double> rank(stroke.size(), 0.0);
  rank.front() = rank.back() = kAlways;
  const std::size_t last = stroke.size() - 1;
  if (stroke.front() == stroke.back()) {
    std::size_t far = 0;
    double farthest = -1.0;
    for (std::size_t i = 1; i < last; ++i) {
      const double d = std::hypot(stroke[i].x - stroke[0].x, stroke[i].y - stroke[0].y);
      if (d > farthest) {
        farthest = d;
        far = i;
      }
    }
    rank[far] = kAlways;
    rank_splits(stroke, 0, far, kAlways, floor, rank);
    rank_splits(stroke, far, last, kAlways, floor, rank);
  } else {
    rank_splits(stroke, 0, last, kAlways, floor, rank);
  }
  return rank;
}

Stroke kept_above(const Stroke& stroke, const std::vector<double>& rank, double tolerance) {
  Stroke result;
  for (std::size_t i = 0; i < stroke.size(); ++i) {
    if (rank[i] > tolerance) result.push_back(stroke[i]);
  }
  return result;
}

double stroke_length(const Stroke& stroke) {
  double length = 0.0;
  for (std::size_t i = 1; i < stroke.size(); ++i)
    length += std::hypot(stroke[i].x - stroke[i - 1].x, stroke[i].y - stroke[i - 1].y);
  return length;
}

long long stroke_records(const Stroke& stroke) {
  if (stroke.empty()) return 0;
  return stroke.size() == 1 ? 2 : static_cast<long long>(stroke.size());
}

}  // namespace

int records_needed(const std::vector<Stroke>& strokes) {
  long long total = 0;
  for (const Stroke& stroke : strokes) total += stroke_records(stroke);
  // The sum runs in long long and is capped at 2^30, so the cast to int cannot overflow.
  return static_cast<int>(std::min<long long>(total, 1LL << 30));
}

Stroke simplify_stroke(const Stroke& stroke, double tolerance) {
  if (stroke.size() < 3) return stroke;
  return kept_above(stroke, point_ranks(stroke, tolerance), tolerance);
}

FittedStrokes fit_into_room(const std::vector<Stroke>& strokes, double start_tolerance, int room) {
  FittedStrokes fitted;
  fitted.tolerance = start_tolerance;
  // The ranks are found once, at the first tolerance asked (the least); each raised step only
  // counts the points ranked above it, and the strokes are built once, at the tolerance that
  // fits: a picture of millions of points is not copied at every step.
  std::vector<std::vector<double>> ranks;
  const auto records_at = [&](double tolerance) {
    if (tolerance <= 0.0) return static_cast<long long>(records_needed(strokes));
    if (ranks.empty()) {
      ranks.reserve(strokes.size());
      for (const Stroke& stroke : strokes) ranks.push_back(point_ranks(stroke, tolerance));
    }
    long long total = 0;
    for (const std::vector<double>& rank : ranks) {
      const auto kept =
          std::count_if(rank.begin(), rank.end(), [&](double r) { return r > tolerance; });
      total += kept == 1 ? 2 : kept;
    }
    return total;
  };
  while (records_at(fitted.tolerance) > room && fitted.tolerance < kCoarsestTolerance) {
    fitted.tolerance = std::min(
        fitted.tolerance <= 0.0 ? kFirstRaisedTolerance : fitted.tolerance * kToleranceStep,
        kCoarsestTolerance);
  }
  if (fitted.tolerance <= 0.0) {
    fitted.strokes = strokes;
  } else {
    fitted.strokes.reserve(strokes.size());
    for (std::size_t i = 0; i < strokes.size(); ++i)
      fitted.strokes.push_back(kept_above(strokes[i], ranks[i], fitted.tolerance));
  }
  long long used = 0;
  for (const Stroke& stroke : fitted.strokes) used += stroke_records(stroke);
  if (used <= room) return fitted;
  // The shortest strokes go first, specks before lines, wherever they lie in the picture; the
  // rest keep their order.
  std::vector<std::size_t> by_length(fitted.strokes.size());
  for (std::size_t i = 0; i < by_length.size(); ++i) by_length[i] = i;
  std::vector<double> lengths(fitted.strokes.size());
  for (std::size_t i = 0; i < lengths.size(); ++i) lengths[i] = stroke_length(fitted.strokes[i]);
  std::stable_sort(by_length.begin(), by_length.end(),
                   [&](std::size_t a, std::size_t b) { return lengths[a] < lengths[b]; });
  std::vector<char> dropped(fitted.strokes.size(), 0);
  for (const std::size_t i : by_length) {
    if (used <= room) break;
    used -= stroke_records(fitted.strokes[i]);
    dropped[i] = 1;
  }
  std::vector<Stroke> kept;
  for (std::size_t i = 0; i < fitted.strokes.size(); ++i) {
    if (!dropped[i]) kept.push_back(std::move(fitted.strokes[i]));
  }
  fitted.strokes = std::move(kept);
  fitted.strokes_dropped = true;
  return fitted;
}

void write_strokes(PointList& list, int start, const std::vector<Stroke>& strokes, Vec2 offset) {
  int at = start;
  const auto put = [&](Vec2 p, std::uint8_t pen) {
    if (at >= kPointCapacity) return;
    list.records[at++] = PointRecord{pen, p.x - offset.x, p.y - offset.y};
  };
  for (const Stroke& stroke : strokes) {
    if (stroke.empty()) continue;
    for (std::size_t i = 0; i + 1 < stroke.size(); ++i) put(stroke[i], 1);
    // Three points give the pens 1, 1, 0. For a single point the loop above writes nothing, and
    // this adds the pressed record before the release.
    if (stroke.size() == 1) put(stroke[0], 1);
    put(stroke.back(), 0);
  }
  list.count = at;
}

}  // namespace sorami
