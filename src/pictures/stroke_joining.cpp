#include "pictures/stroke_joining.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>

namespace sorami {
namespace {

// A turn through a junction of at most this much is a line going on.
constexpr double kMaxTurn = 40.0 * std::numbers::pi / 180.0;

struct End {
  std::size_t stroke;
  bool at_back;
  Vec2 point;
  Vec2 outward;  // unit direction the stroke leaves through this end
};

double length_of(const Stroke& s) {
  double total = 0.0;
  for (std::size_t i = 1; i < s.size(); ++i)
    total += std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
  return total;
}

bool closed(const Stroke& s) {
  return s.size() > 2 && s.front() == s.back();
}

End end_of(const std::vector<Stroke>& strokes, std::size_t k, bool at_back) {
  const Stroke& s = strokes[k];
  const std::size_t back = std::min<std::size_t>(s.size() - 1, 6);
  const Vec2 tip = at_back ? s.back() : s.front();
  const Vec2 inner = at_back ? s[s.size() - 1 - back] : s[back];
  const double dx = tip.x - inner.x;
  const double dy = tip.y - inner.y;
  const double length = std::hypot(dx, dy);
  return {k, at_back, tip, length > 0 ? Vec2{dx / length, dy / length} : Vec2{}};
}

using Cell = std::int64_t;

Cell cell_of(Vec2 p, double size) {
  const auto cx = static_cast<std::int64_t>(std::floor(p.x / size));
  const auto cy = static_cast<std::int64_t>(std::floor(p.y / size));
  return (cx << 32) ^ (cy & 0xFFFFFFFF);
}

// Fragments: shorter than the junction they lie in, and touching other strokes at both ends.
void drop_fragments(std::vector<Stroke>& strokes, double reach) {
  std::unordered_map<Cell, std::vector<std::size_t>> grid;  // strokes by their ends' cells
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    if (strokes[k].size() < 2) continue;
    grid[cell_of(strokes[k].front(), reach)].push_back(k);
    if (cell_of(strokes[k].back(), reach) != cell_of(strokes[k].front(), reach))
      grid[cell_of(strokes[k].back(), reach)].push_back(k);
  }
  const auto near = [reach](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) <= reach; };
  const auto touches = [&](std::size_t k, Vec2 p) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const auto found = grid.find(cell_of({p.x + dx * reach, p.y + dy * reach}, reach));
        if (found == grid.end()) continue;
        for (const std::size_t j : found->second) {
          if (j != k && (near(strokes[j].front(), p) || near(strokes[j].back(), p))) return true;
        }
      }
    }
    return false;
  };
  std::vector<char> fragment(strokes.size(), 0);
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    const Stroke& s = strokes[k];
    const bool short_piece = s.size() >= 2 && !closed(s) && length_of(s) < reach;
    fragment[k] = short_piece && touches(k, s.front()) && touches(k, s.back()) ? 1 : 0;
  }
  std::vector<Stroke> kept;
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    if (!fragment[k]) kept.push_back(std::move(strokes[k]));
  }
  strokes = std::move(kept);
}

// Each end's partner, the end it goes on into, or SIZE_MAX: near ends facing each other,
// paired smallest turn first, each end at most once.
std::vector<std::size_t> partners(const std::vector<End>& ends, double reach) {
  std::unordered_map<Cell, std::vector<std::size_t>> grid;
  for (std::size_t e = 0; e < ends.size(); ++e) grid[cell_of(ends[e].point, reach)].push_back(e);
  struct Pair {
    double turn;
    std::size_t a;
    std::size_t b;
  };
  std::vector<Pair> pairs;
  const auto consider = [&](std::size_t a, std::size_t b) {
    if (b <= a || ends[b].stroke == ends[a].stroke) return;
    const Vec2 p = ends[a].point;
    const Vec2 q = ends[b].point;
    if (std::hypot(q.x - p.x, q.y - p.y) > reach) return;
    // Going on: out of one end and in at the other, the directions nearly opposite.
    const double along =
        -(ends[a].outward.x * ends[b].outward.x + ends[a].outward.y * ends[b].outward.y);
    const double turn = std::acos(std::clamp(along, -1.0, 1.0));
    if (turn <= kMaxTurn) pairs.push_back({turn, a, b});
  };
  for (std::size_t a = 0; a < ends.size(); ++a) {
    const Vec2 p = ends[a].point;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const auto found = grid.find(cell_of({p.x + dx * reach, p.y + dy * reach}, reach));
        if (found == grid.end()) continue;
        for (const std::size_t b : found->second) consider(a, b);
      }
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
    return x.turn != y.turn ? x.turn < y.turn : (x.a != y.a ? x.a < y.a : x.b < y.b);
  });
  std::vector<std::size_t> partner(ends.size(), SIZE_MAX);
  for (const Pair& pair : pairs) {
    if (partner[pair.a] != SIZE_MAX || partner[pair.b] != SIZE_MAX) continue;
    partner[pair.a] = pair.b;
    partner[pair.b] = pair.a;
  }
  return partner;
}

// The strokes along their chains of partners, from each free end; chains joined all round are
// loops. Strokes without ends (dots, loops) stay as they are.
std::vector<Stroke> chained(std::vector<Stroke>& strokes, const std::vector<End>& ends,
                            const std::vector<std::size_t>& partner) {
  // Index 2k is the front of stroke k, 2k + 1 its back.
  std::vector<std::size_t> end_index(strokes.size() * 2, SIZE_MAX);
  for (std::size_t e = 0; e < ends.size(); ++e)
    end_index[ends[e].stroke * 2 + (ends[e].at_back ? 1 : 0)] = e;
  std::vector<char> used(strokes.size(), 0);
  const auto follow = [&](std::size_t e) {
    Stroke out;
    while (e != SIZE_MAX && !used[ends[e].stroke]) {
      const std::size_t k = ends[e].stroke;
      used[k] = 1;
      const Stroke& s = strokes[k];
      // Entered through e: along the stroke away from it.
      if (ends[e].at_back) {
        out.insert(out.end(), s.rbegin(), s.rend());
      } else {
        out.insert(out.end(), s.begin(), s.end());
      }
      e = partner[end_index[k * 2 + (ends[e].at_back ? 0 : 1)]];
    }
    return out;
  };
  std::vector<Stroke> joined;
  for (std::size_t e = 0; e < ends.size(); ++e) {
    if (partner[e] == SIZE_MAX && !used[ends[e].stroke]) joined.push_back(follow(e));
  }
  for (std::size_t e = 0; e < ends.size(); ++e) {
    if (used[ends[e].stroke]) continue;
    Stroke loop = follow(e);
    loop.push_back(loop.front());
    joined.push_back(std::move(loop));
  }
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    if (!used[k]) joined.push_back(std::move(strokes[k]));
  }
  return joined;
}

}  // namespace

void join_through_junctions(std::vector<Stroke>& strokes, double half_width) {
  const double reach = 2.0 * half_width + 2.5;
  drop_fragments(strokes, reach);
  std::vector<End> ends;
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    if (strokes[k].size() < 2 || closed(strokes[k])) continue;
    ends.push_back(end_of(strokes, k, false));
    ends.push_back(end_of(strokes, k, true));
  }
  strokes = chained(strokes, ends, partners(ends, reach));
}

}  // namespace sorami
