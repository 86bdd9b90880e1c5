// One side of a parametric clip (Liang-Barsky): a segment from a by t * d, with t in [t0, t1],
// is cut to the side where p t <= q. Both the sampling walk and the canvas's far lines clip so.
#pragma once

#include <algorithm>

namespace sorami {

// Narrows [t0, t1]; false once nothing of the segment is left on that side.
inline bool clip_side(double p, double q, double& t0, double& t1) {
  if (p == 0) return q >= 0;
  const double r = q / p;
  if (p < 0) {
    t0 = std::max(t0, r);
  } else {
    t1 = std::min(t1, r);
  }
  return t0 <= t1;
}

}  // namespace sorami
