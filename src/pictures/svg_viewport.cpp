/*
 * Fits view boxes into viewports and cuts polylines to a viewport's edges. The two parsers supply
 * the box and the aspect rule that view_box_to_viewport turns into a scale and a shift. corners_of
 * carries a viewport through a transform, and clip_polyline cuts against the resulting quad, which
 * may be turned, skewed or mirrored but must stay convex.
 */
#include "pictures/svg_viewport.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "geometry/clip_side.h"
#include "pictures/svg_numbers.h"

namespace sorami {

AspectRule parse_aspect(const std::string* text) {
  AspectRule rule;
  if (!text) return rule;
  std::string_view rest = *text;
  // Gives an empty word once the text runs out, so missing words end in the defaults below.
  const auto word = [&rest]() {
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
      rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    const std::string_view w = rest.substr(0, end);
    rest.remove_prefix(end);
    return w;
  };
  std::string_view align = word();
  if (align == "defer") align = word();
  const std::string_view fit = word();
  if (align == "none") {
    rule.stretch = true;
    return rule;
  }
  const auto factor = [](std::string_view part) {
    if (part == "Min") return 0.0;
    if (part == "Max") return 1.0;
    return 0.5;
  };
  // "xMinYMax" has its parts at 1 and 5 and gives 0 and 1. Another shape of word leaves both axes
  // centred.
  if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
    rule.align_x = factor(align.substr(1, 3));
    rule.align_y = factor(align.substr(5, 3));
  }
  rule.slice = fit == "slice";
  return rule;
}

std::optional<PageRect> parse_view_box(const std::string* text) {
  if (!text) return std::nullopt;
  NumberScanner in(*text);
  double v[4];
  for (double& value : v) {
    const auto n = in.number();
    if (!n) return std::nullopt;
    value = *n;
  }
  // view_box_to_viewport divides by both sizes, so zero must not get through.
  if (v[2] <= 0.0 || v[3] <= 0.0) return std::nullopt;
  return PageRect{v[0], v[1], v[2], v[3]};
}

// A 100 by 50 box in a 200 by 200 viewport has scales 2 and 4. Meet takes 2 and centres the spare
// height with a shift of 50; slice takes 4, and the width of 400 shifts by -100.
Affine view_box_to_viewport(const PageRect& box, const PageRect& viewport, const AspectRule& rule) {
  double sx = viewport.width / box.width;
  double sy = viewport.height / box.height;
  double tx = viewport.left;
  double ty = viewport.top;
  if (!rule.stretch) {
    sx = sy = rule.slice ? std::max(sx, sy) : std::min(sx, sy);
    tx += (viewport.width - box.width * sx) * rule.align_x;
    ty += (viewport.height - box.height * sy) * rule.align_y;
  }
  return {sx, 0, 0, sy, tx - box.left * sx, ty - box.top * sy};
}

ClipQuad corners_of(const PageRect& viewport, const Affine& transform) {
  const double l = viewport.left;
  const double t = viewport.top;
  const double r = l + viewport.width;
  const double b = t + viewport.height;
  return {transform.apply({l, t}), transform.apply({r, t}), transform.apply({r, b}),
          transform.apply({l, b})};
}

void clip_polyline(const std::vector<Vec2>& line, const ClipQuad& quad,
                   std::vector<std::vector<Vec2>>& inside) {
  // Inside is to the left of every edge for one turning sense and to the right for the other.
  const double area = (quad[1].x - quad[0].x) * (quad[2].y - quad[0].y) -
                      (quad[1].y - quad[0].y) * (quad[2].x - quad[0].x);
  // A quad without area has no inside. The negated test also turns away NaN.
  if (!(std::fabs(area) > 0.0)) return;
  const double sense = area > 0.0 ? 1.0 : -1.0;
  // The piece the next segment may continue. Adding a piece can move the others in memory, so this
  // pointer is set anew each time.
  std::vector<Vec2>* open = nullptr;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec2 a = line[i];
    const Vec2 d{line[i + 1].x - a.x, line[i + 1].y - a.y};
    double t0 = 0.0;
    double t1 = 1.0;
    bool kept = true;
    for (int k = 0; k < 4 && kept; ++k) {
      const Vec2 e = quad[k];
      const Vec2 f = quad[(k + 1) % 4];
      // Inward normal n; inside where n . (a + t d - e) >= 0, that is -n.d t <= n.(a - e).
      const Vec2 n{-(f.y - e.y) * sense, (f.x - e.x) * sense};
      kept = clip_side(-(n.x * d.x + n.y * d.y), n.x * (a.x - e.x) + n.y * (a.y - e.y), t0, t1);
    }
    if (!kept) {
      open = nullptr;
      continue;
    }
    const Vec2 from{a.x + d.x * t0, a.y + d.y * t0};
    const Vec2 to{a.x + d.x * t1, a.y + d.y * t1};
    // A segment that enters through an edge starts a new piece. From x = -5 to 15 across a
    // viewport from 0 to 10, t0 is 0.25 and t1 0.75, which keeps 0 to 10.
    if (!open || t0 > 0.0) {
      open = &inside.emplace_back(1, from);
    }
    open->push_back(to);
    // The line has left the quad, so a later part must not be joined to this piece.
    if (t1 < 1.0) open = nullptr;
  }
}

}  // namespace sorami
