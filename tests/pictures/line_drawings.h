// Known line drawings for the pictures' fidelity tests: each as an SVG of the canvas's size and
// as its true path, densely sampled, in the SVG's coordinates.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "document/point_list.h"

namespace sorami::testing {

// Supplies four drawings with known geometry and the yardstick for comparing strokes with them.
// line_drawings() states each shape twice, as SVG elements and as densely sampled polylines, so a
// change to one must be made to the other. drawing_svg() wraps the elements in a complete
// document, and measure() compares the strokes made from it with the samples. Both sides must be
// in the same coordinates by then, since nothing here converts them.
inline constexpr int kDrawingWidth = 800;
inline constexpr int kDrawingHeight = 428;

struct LineDrawing {
  std::string name;
  std::string shapes;                        // SVG elements, stroked by the group around them
  std::vector<std::vector<Vec2>> true_path;  // polylines, points at most 0.1 px apart
};

inline void sample_segment(std::vector<Vec2>& out, Vec2 a, Vec2 b) {
  // At least one step, so that a very short or zero-length segment neither divides by zero nor
  // loses its end.
  const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 0.1));
  // When out already holds points, its last one must be this segment's start. It is skipped so
  // that corners are not sampled twice.
  for (int i = out.empty() ? 0 : 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
  }
}

// Fewer than two corners give an empty line.
inline std::vector<Vec2> sampled_polyline(const std::vector<Vec2>& corners) {
  std::vector<Vec2> out;
  for (std::size_t i = 1; i < corners.size(); ++i) sample_segment(out, corners[i - 1], corners[i]);
  return out;
}

inline std::vector<Vec2> sampled_circle(double cx, double cy, double r) {
  std::vector<Vec2> out;
  const int n = static_cast<int>(2 * std::numbers::pi * r / 0.1);
  // The end is included, so the last point comes back to the first and the ring is closed. A
  // radius of 120 gives 7539 steps.
  for (int i = 0; i <= n; ++i) {
    const double t = 2 * std::numbers::pi * i / n;
    out.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  return out;
}

inline std::vector<Vec2> sampled_cubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) {
  std::vector<Vec2> out;
  // The steps are equal in t, not in length. A cubic moves at most three times its longest control
  // edge per unit of t; for the curves below that edge is about 325 px, so neighbouring samples
  // are less than 0.05 px apart.
  for (int i = 0; i <= 20000; ++i) {
    const double t = i / 20000.0;
    const double u = 1 - t;
    out.push_back(
        {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
         u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
  }
  return out;
}

// Three decimals, so 12.34567 is written as 12.346. The spiral passes its true path through the
// same rounding.
inline std::string number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  return buffer;
}

inline std::vector<LineDrawing> line_drawings() {
  std::vector<LineDrawing> drawings;
  {
    LineDrawing d{"lines", "", {}};
    // The vertical line crosses the other two, at about y = 115 and y = 285, so tracing has to
    // cope with junctions.
    const std::vector<std::pair<Vec2, Vec2>> lines = {
        {{100, 100}, {700, 130}}, {{150, 370}, {650, 200}}, {{400, 40}, {400, 390}}};
    for (const auto& [a, b] : lines) {
      d.shapes += "<line x1=\"" + number(a.x) + "\" y1=\"" + number(a.y) + "\" x2=\"" +
                  number(b.x) + "\" y2=\"" + number(b.y) + "\"/>";
      d.true_path.push_back(sampled_polyline({a, b}));
    }
    drawings.push_back(d);
  }
  {
    LineDrawing d{"circles",
                  "<circle cx=\"250\" cy=\"214\" r=\"120\"/><ellipse cx=\"600\" "
                  "cy=\"214\" rx=\"110\" ry=\"70\"/>",
                  {sampled_circle(250, 214, 120)}};
    std::vector<Vec2> ellipse;
    // The largest step is 110 * 2 * pi / 20000, about 0.035 px.
    for (int i = 0; i <= 20000; ++i) {
      const double t = 2 * std::numbers::pi * i / 20000;
      ellipse.push_back({600 + 110 * std::cos(t), 214 + 70 * std::sin(t)});
    }
    d.true_path.push_back(ellipse);
    drawings.push_back(d);
  }
  {
    LineDrawing d{"spiral", "", {}};
    std::vector<Vec2> corners;
    // One corner per degree for three turns. The radius grows from 12 to about 116, and
    // neighbouring turns are 5.5 * 2 * pi, about 35 px, apart, so even the widest strokes tested
    // do not touch.
    for (int i = 0; i <= 1080; ++i) {
      const double t = i * std::numbers::pi / 180.0;
      const double r = 12 + 5.5 * t;
      corners.push_back({400 + r * std::cos(t), 214 + r * std::sin(t)});
    }
    d.shapes = "<polyline points=\"";
    for (const Vec2 p : corners) d.shapes += number(p.x) + "," + number(p.y) + " ";
    d.shapes += "\"/>";
    // The SVG holds rounded coordinates, so the truth is rounded in the same way. Otherwise it
    // would describe a slightly different line from the one drawn.
    for (Vec2& p : corners) {
      p.x = std::stod(number(p.x));
      p.y = std::stod(number(p.y));
    }
    d.true_path.push_back(sampled_polyline(corners));
    drawings.push_back(d);
  }
  {
    LineDrawing d{"handwriting",
                  "<path d=\"M 80 300 C 130 80 230 80 260 300 C 280 380 360 380 380 250\"/>"
                  "<path d=\"M 450 120 C 700 60 520 330 720 360\"/>",
                  {}};
    std::vector<Vec2> first = sampled_cubic({80, 300}, {130, 80}, {230, 80}, {260, 300});
    const std::vector<Vec2> second = sampled_cubic({260, 300}, {280, 380}, {360, 380}, {380, 250});
    // The two curves form one path in the SVG and so one line here. The joint at (260, 300) stays
    // in twice, which adds only one sample to the count.
    first.insert(first.end(), second.begin(), second.end());
    d.true_path.push_back(first);
    d.true_path.push_back(sampled_cubic({450, 120}, {700, 60}, {520, 330}, {720, 360}));
    drawings.push_back(d);
  }
  return drawings;
}

// The viewBox equals the width and height, so one SVG unit is one pixel and the true paths can be
// read as pixel positions.
inline std::string drawing_svg(const LineDrawing& drawing, int stroke_width) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kDrawingWidth) +
         "\" height=\"" + std::to_string(kDrawingHeight) + "\" viewBox=\"0 0 " +
         std::to_string(kDrawingWidth) + " " + std::to_string(kDrawingHeight) +
         "\"><g fill=\"none\" stroke=\"#000\" stroke-width=\"" + std::to_string(stroke_width) +
         "\">" + drawing.shapes + "</g></svg>";
}

inline double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
  // Clamping keeps the nearest point on the segment. From (0, 0) to (10, 0), the point (13, 4)
  // gives t = 1.3, cut to 1, and a distance of 5 to the end. A segment of no length has t = 0 and
  // is measured as a point.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The two figures of fidelity: how far the farthest traced point lies from the true path, and
// what share of the true path lies within the reach of a traced line.
struct Fidelity {
  double worst_point = 0.0;
  Vec2 worst_at;
  double covered = 0.0;
};

// The two passes differ on purpose. Traced points are compared with the truth's samples, which are
// dense; truth samples are compared with whole traced segments, since a straight stroke may have
// just two points far apart.
inline Fidelity measure(const std::vector<std::vector<Vec2>>& truth,
                        const std::vector<std::vector<Vec2>>& traced, double reach) {
  Fidelity f;
  for (const auto& line : traced) {
    for (const Vec2 p : line) {
      // Larger than any real distance. If the truth is empty it stays, so any traced point then
      // fails the limit.
      double best = 1e300;
      for (const auto& t : truth) {
        for (const Vec2 q : t) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
      }
      if (best > f.worst_point) {
        f.worst_point = best;
        f.worst_at = p;
      }
    }
  }
  std::size_t total = 0;
  std::size_t near = 0;
  for (const auto& t : truth) {
    for (const Vec2 q : t) {
      ++total;
      bool found = false;
      for (const auto& line : traced) {
        // Written as i + 1 < size because size() - 1 would wrap round for an empty line.
        for (std::size_t i = 0; i + 1 < line.size() && !found; ++i) {
          found = distance_to_segment(q, line[i], line[i + 1]) <= reach;
        }
        // A stroke of one point has no segment, so its distance is taken directly.
        if (line.size() == 1 && !found)
          found = std::hypot(q.x - line[0].x, q.y - line[0].y) <= reach;
        if (found) break;
      }
      if (found) ++near;
    }
  }
  // An empty truth counts as fully covered, which also avoids dividing zero by zero.
  f.covered = total == 0 ? 1.0 : static_cast<double>(near) / static_cast<double>(total);
  return f;
}

}  // namespace sorami::testing
