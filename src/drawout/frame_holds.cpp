#include "drawout/frame_holds.h"

#include <cmath>
#include <numbers>

namespace sorami {
namespace {

// A turn from the move into b to the move out of b, when both have a length.
bool sharp_turn(const PointRecord& a, const PointRecord& b, const PointRecord& c) {
  const double ix = b.x - a.x;
  const double iy = b.y - a.y;
  const double ox = c.x - b.x;
  const double oy = c.y - b.y;
  static const double kCosine = std::cos(kSharpTurnDegrees * std::numbers::pi / 180.0);
  const double dot = ix * ox + iy * oy;
  // One square root instead of two hypot calls: its cosine is a few units in the last place
  // from the one below, so it decides alone whenever it lies clearly off the threshold, and
  // squares that could overflow or underflow are left to hypot.
  const double squares = (ix * ix + iy * iy) * (ox * ox + oy * oy);
  if (squares > 1e-280 && squares < 1e280) {
    const double cosine = dot / std::sqrt(squares);
    if (std::abs(cosine - kCosine) > 1e-9) return cosine < kCosine;
  }
  const double lengths = std::hypot(ix, iy) * std::hypot(ox, oy);
  if (lengths == 0.0) return false;
  return dot / lengths < kCosine;
}

}  // namespace

bool sharp_vertex_at(const PointList& list, int i) {
  const PointRecord& p = list.records[i];
  return p.pen != 0 && i > 0 && i + 1 < list.count && list.records[i - 1].pen == p.pen &&
         list.records[i + 1].pen == p.pen &&
         sharp_turn(list.records[i - 1], p, list.records[i + 1]);
}

bool holds_at(const PointList& list, int i, std::uint8_t pen_before) {
  const PointRecord& p = list.records[i];
  if ((p.pen != 0) != (pen_before != 0)) return true;  // a press or a release
  if (p.pen == 0) return false;
  if (i + 1 >= list.count || list.records[i + 1].pen != p.pen) return true;  // a stroke's end
  return sharp_vertex_at(list, i);
}

}  // namespace sorami
