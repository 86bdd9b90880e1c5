#include "pictures/trace.h"

#include "pictures/stroke_joining.h"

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

// A pixel's index in the padded grid: the largest image (kMaxImagePixels) has far fewer than
// 2^32, and half the bytes of a size_t matter when every dark pixel is listed.
using Cell = std::uint32_t;

// Neighbour bits, clockwise from north, as in Zhang and Suen's P2..P9.
enum : unsigned { kN = 1, kNE = 2, kE = 4, kSE = 8, kS = 16, kSW = 32, kW = 64, kNW = 128 };

int brightness(std::uint32_t rgb) {
  const int r = static_cast<int>((rgb >> 16) & 0xFF);
  const int g = static_cast<int>((rgb >> 8) & 0xFF);
  const int b = static_cast<int>(rgb & 0xFF);
  return (299 * r + 587 * g + 114 * b + 500) / 1000;
}

// The padded grid: a one-pixel light border, so that every pixel of the image has all eight
// neighbours inside the arrays.
class Grid {
 public:
  Grid(int width, int height)
      : w_(width + 2), h_(height + 2), cells_(static_cast<std::size_t>(w_) * h_, 0) {
    offsets_ = {-w_, -w_ + 1, 1, w_ + 1, w_, w_ - 1, -1, -w_ - 1};
  }
  int width() const { return w_; }
  int height() const { return h_; }
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y + 1) * w_ + x + 1; }
  std::uint8_t& operator[](std::size_t i) { return cells_[i]; }
  std::uint8_t operator[](std::size_t i) const { return cells_[i]; }
  std::size_t size() const { return cells_.size(); }
  // N, NE, E, SE, S, SW, W, NW.
  const std::array<std::ptrdiff_t, 8>& offsets() const { return offsets_; }
  unsigned neighbours(std::size_t i) const {
    unsigned code = 0;
    for (int k = 0; k < 8; ++k) {
      if (cells_[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + offsets_[k])]) {
        code |= 1u << k;
      }
    }
    return code;
  }

 private:
  int w_;
  int h_;
  std::vector<std::uint8_t> cells_;
  std::array<std::ptrdiff_t, 8> offsets_{};
};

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

void distance_transform(const Grid& mask, std::vector<std::uint16_t>& distance) {
  const int w = mask.width();
  const int h = mask.height();
  distance.assign(mask.size(), 0);
  const auto at = [&](int x, int y) -> std::uint16_t& {
    return distance[static_cast<std::size_t>(y) * w + x];
  };
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 1; x < w - 1; ++x) {
      if (!mask[static_cast<std::size_t>(y) * w + x]) continue;
      const int d = std::min({at(x - 1, y) + kSide, at(x, y - 1) + kSide,
                              at(x - 1, y - 1) + kDiagonal, at(x + 1, y - 1) + kDiagonal});
      at(x, y) = static_cast<std::uint16_t>(std::min(d, 60000));
    }
  }
  for (int y = h - 2; y >= 1; --y) {
    for (int x = w - 2; x >= 1; --x) {
      if (!mask[static_cast<std::size_t>(y) * w + x]) continue;
      const int d =
          std::min({static_cast<int>(at(x, y)), at(x + 1, y) + kSide, at(x, y + 1) + kSide,
                    at(x + 1, y + 1) + kDiagonal, at(x - 1, y + 1) + kDiagonal});
      at(x, y) = static_cast<std::uint16_t>(d);
    }
  }
}

// Solid shapes keep only their edge: a ring that thins to the outline.
void hollow_solid_regions(Grid& mask, const std::vector<std::uint16_t>& distance) {
  std::vector<std::uint8_t> seen(mask.size(), 0);
  std::vector<Cell> queue;
  std::vector<Cell> members;
  for (std::size_t start = 0; start < mask.size(); ++start) {
    if (!mask[start] || seen[start]) continue;
    members.clear();
    queue.assign(1, static_cast<Cell>(start));
    seen[start] = 1;
    bool solid = false;
    while (!queue.empty()) {
      const Cell i = queue.back();
      queue.pop_back();
      members.push_back(i);
      solid = solid || distance[i] > kSolidDepth;
      for (const std::ptrdiff_t o : mask.offsets()) {
        const auto j = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + o);
        if (mask[j] && !seen[j]) {
          seen[j] = 1;
          queue.push_back(static_cast<Cell>(j));
        }
      }
    }
    if (!solid) continue;
    for (const Cell i : members) {
      if (distance[i] > kDiagonal) mask[i] = 0;
    }
  }
}

void thin(Grid& mask) {
  static const auto table = thinning_table();
  std::vector<Cell> live;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i]) live.push_back(static_cast<Cell>(i));
  }
  std::vector<Cell> doomed;
  bool changed = true;
  while (changed) {
    changed = false;
    for (int pass = 0; pass < 2; ++pass) {
      doomed.clear();
      std::size_t kept = 0;
      for (const Cell i : live) {
        const unsigned code = mask.neighbours(i);
        if (table[pass][code]) {
          doomed.push_back(i);
        } else {
          live[kept++] = i;
        }
      }
      live.resize(kept);
      for (const Cell i : doomed) mask[i] = 0;
      changed = changed || !doomed.empty();
    }
  }
  static const auto redundant = redundancy_table();
  bool pruned = true;
  while (pruned) {
    pruned = false;
    std::size_t kept = 0;
    for (const Cell i : live) {
      if (redundant[mask.neighbours(i)]) {
        mask[i] = 0;
        pruned = true;
      } else {
        live[kept++] = i;
      }
    }
    live.resize(kept);
  }
}

class SkeletonWalker {
 public:
  SkeletonWalker(const Grid& skeleton, const Grid& ink, const std::vector<std::uint16_t>& distance)
      : skeleton_(skeleton),
        ink_(ink),
        padded_width_(skeleton.width()),
        distance_(distance),
        degree_(skeleton.size(), 0),
        visited_(skeleton.size(), 0) {
    for (std::size_t i = 0; i < skeleton.size(); ++i) {
      if (skeleton[i]) degree_[i] = static_cast<std::uint8_t>(bit_count(skeleton.neighbours(i)));
    }
  }

  // Nothing when the skeleton holds more junctions, strokes or points than line art has.
  std::optional<std::vector<Stroke>> walk() {
    std::size_t junctions = 0;
    for (std::size_t i = 0; i < skeleton_.size(); ++i) {
      if (skeleton_[i] && degree_[i] >= 3 && ++junctions > kMaxTracedJunctions) return std::nullopt;
    }
    half_width_ = median_half_width();
    for (std::size_t i = 0; i < skeleton_.size() && !over_budget(); ++i) {
      if (skeleton_[i] && is_node(i)) from_node(i);
    }
    for (std::size_t i = 0; i < skeleton_.size(); ++i) {
      if (skeleton_[i] && !is_node(i) && !visited_[i]) loop_from(i);
    }
    if (over_budget()) return std::nullopt;
    return std::move(strokes_);
  }
  // The median half width of the lines, known once walk() has begun.
  double half_width() const { return half_width_; }

 private:
  bool is_node(std::size_t i) const { return degree_[i] != 2; }
  bool over_budget() const {
    return strokes_.size() > kMaxTracedStrokes || points_ > kMaxTracedPoints;
  }
  std::size_t neighbour(std::size_t i, int k) const {
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + skeleton_.offsets()[k]);
  }
  Vec2 centre(std::size_t i) const {
    const auto padded_x = static_cast<int>(i % static_cast<std::size_t>(padded_width_));
    const auto padded_y = static_cast<int>(i / static_cast<std::size_t>(padded_width_));
    return {padded_x - 1 + 0.5, padded_y - 1 + 0.5};
  }

  double median_half_width() const {
    std::vector<std::uint16_t> depths;
    for (std::size_t i = 0; i < skeleton_.size(); ++i) {
      if (skeleton_[i]) depths.push_back(distance_[i]);
    }
    if (depths.empty()) return 0.0;
    std::nth_element(depths.begin(),
                     depths.begin() + static_cast<std::ptrdiff_t>(depths.size() / 2), depths.end());
    return depths[depths.size() / 2] / static_cast<double>(kSide);
  }

  void from_node(std::size_t node) {
    if (degree_[node] == 0) {
      // A dot: kept when it was a blot, not a speck.
      if (distance_[node] >= 2 * kSide) strokes_.push_back({centre(node)});
      return;
    }
    for (int k = 0; k < 8; ++k) {
      const std::size_t next = neighbour(node, k);
      if (!skeleton_[next]) continue;
      if (is_node(next)) {
        if (node < next) finish({node, next});
        continue;
      }
      if (visited_[next]) continue;
      std::vector<std::size_t> run{node, next};
      visited_[next] = 1;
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
        if (!skeleton_[next] || next == previous) continue;
        if (is_node(next) ? !(next == run.front() && run.size() < 3) : !visited_[next]) {
          chosen = next;
          found = true;
        }
      }
      if (!found) return;
      run.push_back(chosen);
      if (is_node(chosen)) return;
      visited_[chosen] = 1;
    }
  }

  void loop_from(std::size_t start) {
    std::vector<std::size_t> run{start};
    visited_[start] = 1;
    while (true) {
      const std::size_t here = run.back();
      std::size_t chosen = 0;
      bool found = false;
      for (int k = 0; k < 8 && !found; ++k) {
        const std::size_t next = neighbour(here, k);
        if (skeleton_[next] && !is_node(next) && !visited_[next]) {
          chosen = next;
          found = true;
        }
      }
      if (!found) break;
      visited_[chosen] = 1;
      run.push_back(chosen);
    }
    run.push_back(start);  // closed
    finish(run);
  }

  bool is_end(std::size_t i) const { return degree_[i] == 1; }

  void finish(const std::vector<std::size_t>& run) {
    const bool front_end = is_end(run.front());
    const bool back_end = is_end(run.back());
    // A spur: a short twig from a junction to a free end, left by the thinning at corners
    // and bumps of a thick line.
    const double spur_limit = 2.0 * half_width_ + 1.5;
    if (front_end != back_end && static_cast<double>(run.size()) < spur_limit) {
      const std::size_t other = front_end ? run.back() : run.front();
      if (degree_[other] >= 3) return;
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
        padded_y >= ink_.height()) {
      return false;
    }
    return ink_[static_cast<std::size_t>(padded_y) * static_cast<std::size_t>(padded_width_) +
                static_cast<std::size_t>(padded_x)] != 0;
  }

  const Grid& skeleton_;
  const Grid& ink_;
  int padded_width_;
  const std::vector<std::uint16_t>& distance_;
  std::vector<std::uint8_t> degree_;
  std::vector<std::uint8_t> visited_;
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

TracedLines trace_line_art(std::span<const std::uint32_t> pixels, int width, int height,
                           int threshold) {
  TracedLines result;
  if (width < 1 || height < 1 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return result;
  }
  std::array<std::uint32_t, 256> histogram{};
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < count; ++i) ++histogram[brightness(pixels[i])];
  result.threshold =
      threshold == kOtsuThreshold ? otsu_threshold(histogram) : std::clamp(threshold, 0, 255);
  Grid mask(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (brightness(pixels[static_cast<std::size_t>(y) * width + x]) <= result.threshold) {
        mask[mask.index(x, y)] = 1;
      }
    }
  }
  std::vector<std::uint16_t> distance;
  distance_transform(mask, distance);
  if (*std::max_element(distance.begin(), distance.end()) > kSolidDepth) {
    hollow_solid_regions(mask, distance);
  }
  const Grid ink = mask;
  thin(mask);
  SkeletonWalker walker(mask, ink, distance);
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
