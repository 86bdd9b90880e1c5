#include "geometry/simplify.h"

#include <cmath>
#include "document/document.h"

namespace sorami {
namespace {

// Directions are compared with this literal turn, not 2 pi (6.283185307...).
constexpr double kFullTurn = 6.283184;
constexpr double kLengthLimit = 64.0;

double distance(const PointRecord& a, const PointRecord& b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// The x difference comes first: the angle is measured from the +y axis.
double direction(const PointRecord& from, const PointRecord& to) {
  return std::atan2(to.x - from.x, to.y - from.y);
}

// The cheap tests go first; every test is pure, so the order changes no outcome.
bool middle_may_go(const PointRecord& a, const PointRecord& b, const PointRecord& c, double t) {
  // Exactly 1: other pen values from files keep their neighbours too.
  if (a.pen != 1 || b.pen != 1 || c.pen != 1) return false;
  if (!(distance(a, b) + distance(b, c) < kLengthLimit)) return false;
  const double a1 = direction(a, b);
  const double a2 = direction(b, c);
  return std::fabs(a1 - a2) < t || std::fabs(a1 + kFullTurn - a2) < t ||
         std::fabs(a1 - kFullTurn - a2) < t;
}

}  // namespace

bool simplify_pass(PointList& work_buffer, PointList& scratch_list, double t) {
  const int count = work_buffer.count;
  if (count < 3) return false;
  copy_list(work_buffer, scratch_list);
  const auto& p = scratch_list.records;
  auto& out = work_buffer.records;
  int i = 0;
  int n = 0;
  while (i < count - 2) {
    out[n++] = p[i];
    i += middle_may_go(p[i], p[i + 1], p[i + 2], t) ? 2 : 1;
  }
  while (i < count) out[n++] = p[i++];
  work_buffer.count = n;
  return n < count;
}

bool simplify(PointList& work_buffer, PointList& scratch_list, double t) {
  bool dropped = false;
  while (simplify_pass(work_buffer, scratch_list, t)) dropped = true;
  return dropped;
}

}  // namespace sorami
