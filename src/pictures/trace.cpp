#include "pictures/trace.h"

#include "pictures/stroke_joining.h"
#include "pictures/trace_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace sorami {
namespace {

// Chamfer distances: 3 to a side neighbour, 4 to a diagonal one.
constexpr int kSide = 3;
constexpr int kDiagonal = 4;
// A region whose inside lies farther than this from its edge (in pixels) is a solid shape, not
// a line: lines up to about 16 px wide are traced through their middles.
constexpr int kSolidDepth = 8 * kSide;

int bit_count(unsigned code) {
  return __builtin_popcount(code);
}

// Zhang and Suen's A(P1): the 0-to-1 transitions around the neighbourhood.
int transitions(unsigned code) {
  int count = 0;
  for (int k = 0; k < 8; ++k) {
    const bool here = (code >> k) & 1u;
    const bool next = (code >> ((k + 1) % 8)) & 1u;
    if (!here && next) ++count;
  }
  return count;
}

// Which neighbourhoods each of the two sub-iterations deletes.
std::array<std::array<bool, 256>, 2> thinning_table() {
  std::array<std::array<bool, 256>, 2> table{};
  for (unsigned code = 0; code < 256; ++code) {
    const int b = bit_count(code);
    // Lü and Wang's bound: a pixel with only two neighbours stays. Zhang and Suen's own (two)
    // erodes a diagonal two pixels wide, a stair of such pixels, to nothing from its ends; the
    // redundancy pass below takes the elbows it leaves.
    if (b < 3 || b > 6 || transitions(code) != 1) continue;
    const bool n = code & kN, e = code & kE, s = code & kS, w = code & kW;
    table[0][code] = !(n && e && s) && !(e && s && w);
    table[1][code] = !(n && e && w) && !(n && s && w);
  }
  return table;
}

// Whether the neighbour at ring position k (0 N, then clockwise; any k, taken mod 8) is dark.
bool ring_on(unsigned code, int k) {
  return ((code >> ((k + 8) % 8)) & 1u) != 0;
}

// Dark pieces around the pixel: ring neighbours touch, and so do two sides with the corner
// between them.
int dark_pieces(unsigned code) {
  // Ring positions of the side neighbours (N, E, S, W).
  constexpr int kSides[4] = {0, 2, 4, 6};
  int parent[8];
  for (int k = 0; k < 8; ++k) parent[k] = k;
  const auto find = [&parent](int k) {
    while (parent[k] != k) k = parent[k];
    return k;
  };
  const auto join = [&](int a, int b) { parent[find(a)] = find(b); };
  for (int k = 0; k < 8; ++k) {
    if (ring_on(code, k) && ring_on(code, k + 1)) join(k, (k + 1) % 8);
  }
  for (const int side : kSides) {
    if (ring_on(code, side) && ring_on(code, side + 2)) join(side, (side + 2) % 8);
  }
  int pieces = 0;
  for (int k = 0; k < 8; ++k) {
    if (ring_on(code, k) && find(k) == k) ++pieces;
  }
  return pieces;
}

// Light runs around the ring that hold a side neighbour, walked from a dark neighbour (there
// is one).
int light_runs(unsigned code) {
  int first_dark = 0;
  while (!ring_on(code, first_dark)) ++first_dark;
  int runs = 0;
  bool in_run = false;
  bool run_has_side = false;
  for (int step = 1; step <= 8; ++step) {
    const int k = (first_dark + step) % 8;
    if (!ring_on(code, k)) {
      run_has_side = (in_run && run_has_side) || k % 2 == 0;
      in_run = true;
    } else {
      if (in_run && run_has_side) ++runs;
      in_run = false;
      run_has_side = false;
    }
  }
  return runs;
}

// A pixel the skeleton can do without: not an end, its neighbours one 8-connected piece, and
// the light around it one 4-connected piece touching it, so removing it neither breaks a line
// nor opens a loop. Thinning leaves such pixels at the elbows of staircases and in the small
// triangles of a two-pixel ring.
std::array<bool, 256> redundancy_table() {
  std::array<bool, 256> table{};
  for (unsigned code = 0; code < 256; ++code) {
    if (bit_count(code) < 2) continue;
    // The tip of a line whose last step turns (a side and the corner beside it) connects its
    // neighbours too, but dropping it shortens the line, and the next tip is alike: a stair-
    // stepped diagonal would be eaten from its ends. Only a pixel between two side neighbours
    // is an elbow the skeleton can do without.
    const int sides =
        static_cast<int>(ring_on(code, 0)) + ring_on(code, 2) + ring_on(code, 4) + ring_on(code, 6);
    table[code] = dark_pieces(code) == 1 && light_runs(code) == 1 && sides >= 2;
  }
  return table;
}

// Chamfer distances to the nearest light pixel, held to a byte: every rule that reads them
// looks no deeper than kSolidDepth, far below the cap.
constexpr int kDistanceCap = 255;

std::vector<std::uint8_t> distance_transform(const Grid& mask) {
  const int w = mask.width();
  const int h = mask.height();
  std::vector<std::uint8_t> distance(mask.size(), 0);
  const auto at = [&](int x, int y) -> int {
    return distance[static_cast<std::size_t>(y) * w + x];
  };
  const auto set = [&](int x, int y, int d) {
    distance[static_cast<std::size_t>(y) * w + x] =
        static_cast<std::uint8_t>(std::min(d, kDistanceCap));
  };
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 1; x < w - 1; ++x) {
      if (!mask.line(static_cast<std::size_t>(y) * w + x)) continue;
      set(x, y,
          std::min({at(x - 1, y) + kSide, at(x, y - 1) + kSide, at(x - 1, y - 1) + kDiagonal,
                    at(x + 1, y - 1) + kDiagonal}));
    }
  }
  for (int y = h - 2; y >= 1; --y) {
    for (int x = w - 2; x >= 1; --x) {
      if (!mask.line(static_cast<std::size_t>(y) * w + x)) continue;
      set(x, y,
          std::min({at(x, y), at(x + 1, y) + kSide, at(x, y + 1) + kSide,
                    at(x + 1, y + 1) + kDiagonal, at(x - 1, y + 1) + kDiagonal}));
    }
  }
  return distance;
}

// Solid shapes keep only their edge: a ring that thins to the outline. Each dark piece is
// filled once to learn whether it is solid, and a solid one once more to hollow it.
void hollow_solid_regions(Grid& mask, const std::vector<std::uint8_t>& distance) {
  for (std::size_t start = 0; start < mask.size(); ++start) {
    if (!mask.line(start) || (mask[start] & kSeenBit)) continue;
    bool solid = false;
    fill_piece(mask, static_cast<Cell>(start), kLineBit, kSeenBit,
               [&](Cell i) { solid = solid || distance[i] > kSolidDepth; });
    if (!solid) continue;
    fill_piece(mask, static_cast<Cell>(start), kSeenBit, kDoomedBit, [&](Cell i) {
      if (distance[i] > kDiagonal) mask[i] &= static_cast<std::uint8_t>(~kLineBit);
    });
  }
  mask.clear_bits(kSeenBit | kDoomedBit);
}

void thin(Grid& mask) {
  static const auto table = thinning_table();
  bool changed = true;
  while (changed) {
    changed = false;
    for (int pass = 0; pass < 2; ++pass) {
      // Each pass decides on the picture as it was when the pass began, then deletes.
      bool doomed = false;
      mask.for_each_line([&](std::size_t i) {
        if (table[pass][mask.neighbours(i)]) {
          mask[i] |= kDoomedBit;
          doomed = true;
        }
      });
      if (!doomed) continue;
      mask.for_each_line([&](std::size_t i) {
        if (mask[i] & kDoomedBit) mask[i] &= static_cast<std::uint8_t>(~(kLineBit | kDoomedBit));
      });
      changed = true;
    }
  }
  // One pixel at a time, in index order: each decision sees the ones before it.
  static const auto redundant = redundancy_table();
  bool pruned = true;
  while (pruned) {
    pruned = false;
    mask.for_each_line([&](std::size_t i) {
      if (redundant[mask.neighbours(i)]) {
        mask[i] &= static_cast<std::uint8_t>(~kLineBit);
        pruned = true;
      }
    });
  }
}

class SkeletonWalker {
 public:
  // The skeleton's line bits, the ink's and the distances; the walk keeps its degrees and
  // marks in the grid's cells.
  SkeletonWalker(Grid& grid, const std::vector<std::uint8_t>& distance)
      : grid_(grid), padded_width_(grid.width()), distance_(distance) {
    grid_.for_each_line([&](std::size_t i) {
      grid_[i] =
          static_cast<std::uint8_t>(grid_[i] | (bit_count(grid_.neighbours(i)) << kDegreeShift));
    });
  }

  // Nothing when the skeleton holds more junctions, strokes or points than line art has.
  std::optional<std::vector<Stroke>> walk() {
    std::size_t junctions = 0;
    grid_.for_each_line([&](std::size_t i) { junctions += degree(i) >= 3 ? 1 : 0; });
    if (junctions > kMaxTracedJunctions) return std::nullopt;
    half_width_ = median_half_width();
    grid_.for_each_line([&](std::size_t i) {
      if (is_node(i) && !over_budget()) from_node(i);
    });
    grid_.for_each_line([&](std::size_t i) {
      if (!is_node(i) && !visited(i) && !over_budget()) loop_from(i);
    });
    if (over_budget()) return std::nullopt;
    return std::move(strokes_);
  }
  // The median half width of the lines, known once walk() has begun.
  double half_width() const { return half_width_; }

 private:
  int degree(std::size_t i) const { return grid_[i] >> kDegreeShift; }
  bool is_node(std::size_t i) const { return degree(i) != 2; }
  bool on(std::size_t i) const { return grid_.line(i); }
  bool visited(std::size_t i) const { return (grid_[i] & kSeenBit) != 0; }
  void visit(std::size_t i) { grid_[i] |= kSeenBit; }
  bool over_budget() const {
    return strokes_.size() > kMaxTracedStrokes || points_ > kMaxTracedPoints;
  }
  std::size_t neighbour(std::size_t i, int k) const { return grid_.neighbour(i, k); }
  Vec2 centre(std::size_t i) const {
    const auto padded_x = static_cast<int>(i % static_cast<std::size_t>(padded_width_));
    const auto padded_y = static_cast<int>(i / static_cast<std::size_t>(padded_width_));
    return {padded_x - 1 + 0.5, padded_y - 1 + 0.5};
  }

  // The depth that half the skeleton's pixels exceed, counted by level.
  double median_half_width() {
    std::array<std::size_t, kDistanceCap + 1> depths{};
    std::size_t count = 0;
    grid_.for_each_line([&](std::size_t i) {
      ++depths[distance_[i]];
      ++count;
    });
    if (count == 0) return 0.0;
    std::size_t below = 0;
    int depth = 0;
    while (below + depths[static_cast<std::size_t>(depth)] <= count / 2) {
      below += depths[static_cast<std::size_t>(depth)];
      ++depth;
    }
    return depth / static_cast<double>(kSide);
  }

  void from_node(std::size_t node) {
    if (degree(node) == 0) {
      // A dot: kept when it was a blot, not a speck.
      if (distance_[node] >= 2 * kSide) strokes_.push_back({centre(node)});
      return;
    }
    for (int k = 0; k < 8; ++k) {
      const std::size_t next = neighbour(node, k);
      if (!on(next)) continue;
      if (is_node(next)) {
        if (node < next) finish({node, next});
        continue;
      }
      if (visited(next)) continue;
      std::vector<std::size_t> run{node, next};
      visit(next);
      follow(run);
      finish(run);
    }
  }

  // Along degree-2 pixels until a node (which ends the run) or a dead end.
  void follow(std::vector<std::size_t>& run) {
    while (true) {
      const std::size_t here = run.back();
      const std::size_t previous = run[run.size() - 2];
      std::size_t chosen = 0;
      bool found = false;
      for (int k = 0; k < 8 && !found; ++k) {
        const std::size_t next = neighbour(here, k);
        if (!on(next) || next == previous) continue;
        if (is_node(next) ? !(next == run.front() && run.size() < 3) : !visited(next)) {
          chosen = next;
          found = true;
        }
      }
      if (!found) return;
      run.push_back(chosen);
      if (is_node(chosen)) return;
      visit(chosen);
    }
  }

  void loop_from(std::size_t start) {
    std::vector<std::size_t> run{start};
    visit(start);
    while (true) {
      const std::size_t here = run.back();
      std::size_t chosen = 0;
      bool found = false;
      for (int k = 0; k < 8 && !found; ++k) {
        const std::size_t next = neighbour(here, k);
        if (on(next) && !is_node(next) && !visited(next)) {
          chosen = next;
          found = true;
        }
      }
      if (!found) break;
      visit(chosen);
      run.push_back(chosen);
    }
    run.push_back(start);  // closed
    finish(run);
  }

  bool is_end(std::size_t i) const { return degree(i) == 1; }

  void finish(const std::vector<std::size_t>& run) {
    const bool front_end = is_end(run.front());
    const bool back_end = is_end(run.back());
    // A spur: a short twig from a junction to a free end, left by the thinning at corners
    // and bumps of a thick line.
    const double spur_limit = 2.0 * half_width_ + 1.5;
    if (front_end != back_end && static_cast<double>(run.size()) < spur_limit) {
      const std::size_t other = front_end ? run.back() : run.front();
      if (degree(other) >= 3) return;
    }
    Stroke stroke;
    stroke.reserve(run.size() + 2);
    for (const std::size_t i : run) stroke.push_back(centre(i));
    // Thinning stops short of a free end, and on a thick line bends the last of it toward a
    // corner of the line's end: that last bit, half a line width and a pixel, goes, and the
    // stroke is extended in its own direction to where the ink ends.
    const auto trim = static_cast<std::size_t>(half_width_ + 1.0);
    if (trim > 0 && stroke.size() > 2 * trim + 4) {
      if (front_end)
        stroke.erase(stroke.begin(), stroke.begin() + static_cast<std::ptrdiff_t>(trim));
      if (back_end) stroke.resize(stroke.size() - trim);
    }
    if (front_end) extend(stroke, true);
    if (back_end) extend(stroke, false);
    points_ += stroke.size();
    strokes_.push_back(std::move(stroke));
  }

  // Out along the stroke's last direction, in half-pixel steps while the ink goes on, at most
  // half a line width and a pixel.
  void extend(Stroke& stroke, bool at_front) {
    if (stroke.size() < 2) return;
    const std::size_t back = std::min<std::size_t>(stroke.size() - 1, 6);
    const Vec2 end = at_front ? stroke.front() : stroke.back();
    const Vec2 inner = at_front ? stroke[back] : stroke[stroke.size() - 1 - back];
    const double dx = end.x - inner.x;
    const double dy = end.y - inner.y;
    const double length = std::hypot(dx, dy);
    if (length <= 0.0) return;
    double reached = 0.0;
    for (double step = 0.5; step <= half_width_ + 1.0; step += 0.5) {
      const double x = end.x + dx / length * step;
      const double y = end.y + dy / length * step;
      if (!inked(x, y)) break;
      reached = step;
    }
    if (reached <= 0.0) return;
    const Vec2 tip{end.x + dx / length * reached, end.y + dy / length * reached};
    if (at_front) {
      stroke.insert(stroke.begin(), tip);
    } else {
      stroke.push_back(tip);
    }
  }

  bool inked(double x, double y) const {
    const double padded_x = std::floor(x) + 1.0;
    const double padded_y = std::floor(y) + 1.0;
    if (padded_x < 0.0 || padded_y < 0.0 || padded_x >= padded_width_ ||
        padded_y >= grid_.height()) {
      return false;
    }
    return (grid_[static_cast<std::size_t>(padded_y) * static_cast<std::size_t>(padded_width_) +
                  static_cast<std::size_t>(padded_x)] &
            kInkBit) != 0;
  }

  Grid& grid_;
  int padded_width_;
  const std::vector<std::uint8_t>& distance_;
  std::vector<Stroke> strokes_;
  std::size_t points_ = 0;
  double half_width_ = 0.0;
};

}  // namespace

int otsu_threshold(const std::array<std::uint32_t, 256>& histogram) {
  double total = 0.0;
  double weighted = 0.0;
  int lowest = 256;
  int highest = -1;
  for (int level = 0; level < 256; ++level) {
    total += histogram[level];
    weighted += static_cast<double>(level) * histogram[level];
    if (histogram[level] != 0) {
      lowest = std::min(lowest, level);
      highest = std::max(highest, level);
    }
  }
  // One brightness only: dark when it is below the middle, a blank page otherwise.
  if (lowest >= highest) return lowest < 128 ? 255 : -1;
  double below = 0.0;
  double below_weighted = 0.0;
  double best = -1.0;
  int threshold = lowest;
  for (int level = lowest; level < highest; ++level) {
    below += histogram[level];
    below_weighted += static_cast<double>(level) * histogram[level];
    const double above = total - below;
    if (below == 0.0 || above == 0.0) continue;
    const double mean_below = below_weighted / below;
    const double mean_above = (weighted - below_weighted) / above;
    const double between = below * above * (mean_below - mean_above) * (mean_below - mean_above);
    if (between > best) {
      best = between;
      threshold = level;
    }
  }
  return threshold;
}

TracedLines trace_line_art(std::span<const std::uint8_t> levels, int width, int height,
                           int threshold) {
  TracedLines result;
  if (width < 1 || height < 1 ||
      levels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return result;
  }
  std::array<std::uint32_t, 256> histogram{};
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < count; ++i) ++histogram[levels[i]];
  result.threshold =
      threshold == kOtsuThreshold ? otsu_threshold(histogram) : std::clamp(threshold, 0, 255);
  Grid grid(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = levels.data() + static_cast<std::size_t>(y) * width;
    const std::size_t first = grid.index(0, y);
    for (int x = 0; x < width; ++x) {
      if (row[x] <= result.threshold) grid[first + x] = kLineBit;
    }
  }
  const std::vector<std::uint8_t> distance = distance_transform(grid);
  if (*std::max_element(distance.begin(), distance.end()) > kSolidDepth) {
    hollow_solid_regions(grid, distance);
  }
  grid.for_each_line([&](std::size_t i) { grid[i] |= kInkBit; });
  thin(grid);
  SkeletonWalker walker(grid, distance);
  auto strokes = walker.walk();
  if (!strokes) {
    result.noise = true;
    return result;
  }
  join_through_junctions(*strokes, walker.half_width());
  result.strokes = std::move(*strokes);
  return result;
}

}  // namespace sorami
