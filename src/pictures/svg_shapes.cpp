/*
 * Draws one basic shape into the outline builder, choosing by element name and reading the
 * geometry from the attributes. Lengths go through one helper, with percentages measured against
 * the viewport's width, height or diagonal. Shapes without a usable size add nothing.
 */
#include "pictures/svg_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pictures/svg_numbers.h"
#include "pictures/svg_path.h"
#include "pictures/svg_style.h"

namespace sorami {

// The fallback serves both a missing attribute and one that does not parse.
double length_or(const XmlElement& element, std::string_view name, double fallback,
                 double percent_reference) {
  const std::string* text = attribute(element, name);
  if (!text) return fallback;
  return parse_length(*text, percent_reference).value_or(fallback);
}

namespace {

double len(const XmlElement& e, std::string_view name, double reference) {
  return length_or(e, name, 0.0, reference);
}

// Drawn as two half arcs, because an arc that ends where it starts does not determine an ellipse.
void ellipse(OutlineBuilder& o, double cx, double cy, double rx, double ry) {
  if (rx <= 0.0 || ry <= 0.0) return;
  o.move_to({cx + rx, cy});
  o.arc_to(rx, ry, 0, false, true, {cx - rx, cy});
  o.arc_to(rx, ry, 0, false, true, {cx + rx, cy});
  o.close();
}

void rect(OutlineBuilder& o, const XmlElement& e, double vw, double vh) {
  const double x = len(e, "x", vw);
  const double y = len(e, "y", vh);
  const double w = len(e, "width", vw);
  const double h = len(e, "height", vh);
  if (w <= 0.0 || h <= 0.0) return;
  const std::string* rx_text = attribute(e, "rx");
  const std::string* ry_text = attribute(e, "ry");
  double rx = rx_text ? len(e, "rx", vw) : -1.0;
  double ry = ry_text ? len(e, "ry", vh) : -1.0;
  // A negative radius means "not given" and takes the other one's value before either is clamped.
  // With only rx="20" on a 30 by 100 rectangle, ry becomes 20, then rx is cut to 15. If neither is
  // given, both clamp to 0 and the corners are square.
  if (rx < 0.0) rx = ry;
  if (ry < 0.0) ry = rx;
  rx = std::clamp(rx, 0.0, w / 2.0);
  ry = std::clamp(ry, 0.0, h / 2.0);
  if (rx <= 0.0 || ry <= 0.0) {
    o.move_to({x, y});
    o.line_to({x + w, y});
    o.line_to({x + w, y + h});
    o.line_to({x, y + h});
    o.close();
    return;
  }
  o.move_to({x + rx, y});
  o.line_to({x + w - rx, y});
  o.arc_to(rx, ry, 0, false, true, {x + w, y + ry});
  o.line_to({x + w, y + h - ry});
  o.arc_to(rx, ry, 0, false, true, {x + w - rx, y + h});
  o.line_to({x + rx, y + h});
  o.arc_to(rx, ry, 0, false, true, {x, y + h - ry});
  o.line_to({x, y + ry});
  o.arc_to(rx, ry, 0, false, true, {x + rx, y});
  o.close();
}

}  // namespace

void shape_outline(std::string_view name, const XmlElement& e, const PageRect& viewport,
                   OutlineBuilder& o) {
  const double w = viewport.width;
  const double h = viewport.height;
  // Reference for a circle's radius, which belongs to neither axis: a 300 by 400 viewport gives
  // about 353.6, and a square one gives its side.
  const double diagonal = std::hypot(w, h) / std::numbers::sqrt2;
  if (name == "path") {
    if (const std::string* d = attribute(e, "d")) read_path_data(*d, o);
  } else if (name == "line") {
    o.move_to({len(e, "x1", w), len(e, "y1", h)});
    o.line_to({len(e, "x2", w), len(e, "y2", h)});
  } else if (name == "polyline" || name == "polygon") {
    const std::string* points = attribute(e, "points");
    if (!points) return;
    NumberScanner in(*points);
    bool first = true;
    while (!in.at_end()) {
      const auto x = in.number();
      const auto y = x ? in.number() : std::nullopt;
      // A bad or unpaired coordinate ends the list but keeps the points before it: "0,0 10,0 10"
      // draws one line.
      if (!y) break;
      if (first) {
        o.move_to({*x, *y});
      } else {
        o.line_to({*x, *y});
      }
      first = false;
    }
    // With no point read there is no outline to close.
    if (!first && name == "polygon") o.close();
  } else if (name == "rect") {
    rect(o, e, w, h);
  } else if (name == "circle") {
    const double r = len(e, "r", diagonal);
    ellipse(o, len(e, "cx", w), len(e, "cy", h), r, r);
  } else if (name == "ellipse") {
    ellipse(o, len(e, "cx", w), len(e, "cy", h), len(e, "rx", w), len(e, "ry", h));
  }
}

}  // namespace sorami
