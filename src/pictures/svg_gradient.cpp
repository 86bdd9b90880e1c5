/*
 * Reads the document's gradients into a table and cuts lines on the canvas to where their gradient
 * paints are visible enough. The table first gathers the stops under each gradient, then follows
 * each gradient's references to fill in what it leaves unsaid. Cutting takes canvas points back to
 * the shape's user space, asks opacity_at() there, and leaves finding the ends of the visible runs
 * to keep_where(). Gradients only view the stops, so the table must outlive every gradient pointer
 * taken from it.
 */
#include "pictures/svg_gradient.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "pictures/svg_cut.h"
#include "pictures/svg_numbers.h"
#include "pictures/svg_transform.h"

namespace sorami {
namespace {

// A gradient refers to gradients that refer to others; a chain longer than this is cut there,
// which also ends a chain that comes back on itself.
constexpr int kMaxGradientChain = 16;

bool is_gradient(std::string_view name) {
  return name == "linearGradient" || name == "radialGradient";
}

// A number, or a percentage as a fraction; an opacity is kept within 0 and 1.
std::optional<double> fraction(std::string_view text) {
  // "30%" and "0.3" both give 0.3. The range is left to the caller: read_stop() clamps, while a
  // gradient's coordinates may lie outside 0 to 1.
  NumberScanner in(text);
  const auto n = in.number();
  if (!n) return std::nullopt;
  return in.rest().starts_with('%') ? *n / 100.0 : *n;
}

// The gradient itself comes first in the chain, then the ones it refers to in turn, so a search
// from the front lets the nearest gradient win. It keeps a reference to the elements, which must
// outlive it.
class ChainReader {
 public:
  ChainReader(const std::vector<XmlElement>& elements,
              const std::unordered_map<std::string_view, std::size_t>& ids, std::size_t first)
      : elements_(elements) {
    std::size_t at = first;
    // Two gradients that refer to each other fill the chain as a, b, a, b up to the limit; the
    // repeats do no harm, as a lookup has already asked both.
    for (int k = 0; k < kMaxGradientChain; ++k) {
      chain_.push_back(at);
      const std::string* href = attribute(elements[at], "href");
      if (!href || !href->starts_with('#')) break;
      const auto found = ids.find(std::string_view(*href).substr(1));
      if (found == ids.end() || !is_gradient(local_name(elements[found->second].name))) break;
      at = found->second;
    }
  }

  // The attribute from the first gradient of the chain that says it.
  const std::string* get(std::string_view name) const {
    for (const std::size_t at : chain_) {
      if (const std::string* value = attribute(elements_[at], name)) return value;
    }
    return nullptr;
  }

  // The stops of the first gradient of the chain that has any (by element).
  std::span<const GradientStop> stops(
      const std::unordered_map<std::size_t, std::vector<GradientStop>>& stops_of) const {
    // The map has an entry only for a gradient with at least one stop, so finding one is enough.
    // The span views the map's vector, not a copy.
    for (const std::size_t at : chain_) {
      if (const auto found = stops_of.find(at); found != stops_of.end()) return found->second;
    }
    return {};
  }

 private:
  const std::vector<XmlElement>& elements_;
  std::vector<std::size_t> chain_;
};

// A stop's offset, at least the one before it, and its opacity.
GradientStop read_stop(const XmlElement& element, const StyleSheet& sheet, double last) {
  GradientStop stop;
  if (const std::string* offset = attribute(element, "offset"))
    stop.offset = std::clamp(fraction(*offset).value_or(0.0), 0.0, 1.0);
  // Offsets 0.5 then 0.3 become 0.5 and 0.5, a sudden change there; opacity_at() relies on this
  // ascending order.
  stop.offset = std::max(stop.offset, last);
  const StyleDeclarations declared = sheet.declarations(element);
  if (const auto opacity = declared.get("stop-opacity"))
    stop.opacity = std::clamp(fraction(*opacity).value_or(1.0), 0.0, 1.0);
  // Comes after stop-opacity so that a transparent colour wins over any opacity declared.
  if (const auto colour = declared.get("stop-color"); colour && *colour == "transparent")
    stop.opacity = 0.0;
  return stop;
}

// Each gradient's own stops, by the gradient's element, in one pass over the document.
std::unordered_map<std::size_t, std::vector<GradientStop>> stops_by_gradient(
    const std::vector<XmlElement>& elements, const StyleSheet& sheet) {
  std::unordered_map<std::size_t, std::vector<GradientStop>> stops;
  std::vector<std::size_t> ancestors;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const auto depth = static_cast<std::size_t>(std::max(elements[i].depth, 0));
    // Cutting the stack to the element's depth leaves its ancestors, the parent last. For a stop
    // at depth 2 the entries at 0 and 1 remain, and entry 1 is its gradient. This needs the
    // elements in document order.
    ancestors.resize(std::min(ancestors.size(), depth));
    if (!ancestors.empty() && ancestors.size() == depth && local_name(elements[i].name) == "stop" &&
        is_gradient(local_name(elements[ancestors.back()].name))) {
      std::vector<GradientStop>& own = stops[ancestors.back()];
      own.push_back(read_stop(elements[i], sheet, own.empty() ? 0.0 : own.back().offset));
    }
    ancestors.push_back(i);
  }
  return stops;
}

Gradient read_gradient(const ChainReader& chain, bool radial, std::span<const GradientStop> stops,
                       const PageRect& viewport) {
  Gradient g;
  g.radial = radial;
  const std::string* units = chain.get("gradientUnits");
  g.over_box = !units || *units != "userSpaceOnUse";
  if (const std::string* t = chain.get("gradientTransform")) {
    if (const auto parsed = parse_transform(*t)) g.transform = *parsed;
  }
  if (const std::string* spread = chain.get("spreadMethod")) {
    if (*spread == "reflect") g.spread = Gradient::Spread::Reflect;
    if (*spread == "repeat") g.spread = Gradient::Spread::Repeat;
  }
  // An attribute that is absent from the whole chain or cannot be read takes the fallback. Over
  // the box, numbers and percentages are both fractions; in user space, a percentage is taken of
  // the reference.
  const auto coordinate = [&](std::string_view name, double fallback, double reference) {
    const std::string* text = chain.get(name);
    if (!text) return fallback;
    if (g.over_box) return fraction(*text).value_or(fallback);
    return parse_length(*text, reference).value_or(fallback);
  };
  const double w = g.over_box ? 1.0 : viewport.width;
  const double h = g.over_box ? 1.0 : viewport.height;
  // Percentages of a radius refer to the diagonal over the square root of 2: a 400 by 300 viewport
  // gives 500 / 1.414, about 353.6, and so a default radius of about 176.8.
  const double diagonal = g.over_box ? 1.0 : std::hypot(w, h) / std::sqrt(2.0);
  if (radial) {
    g.centre = {coordinate("cx", 0.5 * w, w), coordinate("cy", 0.5 * h, h)};
    g.radius = coordinate("r", 0.5 * diagonal, diagonal);
    // The focus falls back to the centre just read, so the centre has to be set first.
    g.focus = {coordinate("fx", g.centre.x, w), coordinate("fy", g.centre.y, h)};
  } else {
    g.from = {coordinate("x1", 0.0, w), coordinate("y1", 0.0, h)};
    g.to = {coordinate("x2", w, w), coordinate("y2", 0.0, h)};
  }
  g.stops = stops;
  return g;
}

// Where along a radial gradient a point lies: t such that the point is on the circle around
// focus + t (centre - focus) of radius t r. A focus outside the circle is moved inside it.
double radial_position(const Gradient& g, Vec2 q) {
  // With e from focus to point and d from focus to centre, |e - t d| = t r becomes a t² + b t + c
  // = 0. As a is negative and c is not, the root taken is the one that is not negative. For r =
  // 10, d = (6, 0) and e = (16, 0): a = -64, b = -192, c = 256, and t = (192 - 320) / -128 = 1, on
  // the circle.
  Vec2 d{g.centre.x - g.focus.x, g.centre.y - g.focus.y};
  const double r = g.radius;
  Vec2 f = g.focus;
  const double reach = std::hypot(d.x, d.y);
  // Stopping just short of the circle keeps a below zero, so the division at the end holds. With r
  // = 10, a focus 20 from the centre is moved to 9.99 from it, in the same direction.
  if (reach > 0.999 * r) {
    const double s = 0.999 * r / reach;
    f = {g.centre.x - d.x * s, g.centre.y - d.y * s};
    d = {g.centre.x - f.x, g.centre.y - f.y};
  }
  const Vec2 e{q.x - f.x, q.y - f.y};
  const double a = d.x * d.x + d.y * d.y - r * r;  // below zero: the focus is inside
  const double b = -2.0 * (e.x * d.x + e.y * d.y);
  const double c = e.x * e.x + e.y * e.y;
  return (-b - std::sqrt(std::max(0.0, b * b - 4.0 * a * c))) / (2.0 * a);
}

double spread_position(double t, Gradient::Spread how) {
  // Must come before the rest: a NaN would pass through them and fail every comparison with a
  // stop's offset.
  if (!std::isfinite(t)) return 1.0;
  switch (how) {
    case Gradient::Spread::Pad:
      return std::clamp(t, 0.0, 1.0);
    case Gradient::Spread::Repeat:
      return t - std::floor(t);
    // The position runs forth and back with period 2: 1.25 gives 0.75, and -0.25 gives 0.25, where
    // Repeat would give 0.75.
    case Gradient::Spread::Reflect: {
      const double m = std::fmod(std::fabs(t), 2.0);
      return m > 1.0 ? 2.0 - m : m;
    }
  }
  return t;
}

}  // namespace

// Quotes are optional: both url(#a) and url('#a') give a. The result is a view into the paint's
// text and lives no longer than that.
std::string_view paint_url(std::string_view paint) {
  if (!paint.starts_with("url(")) return {};
  paint.remove_prefix(4);
  while (!paint.empty() && (paint.front() == ' ' || paint.front() == '\'' || paint.front() == '"'))
    paint.remove_prefix(1);
  if (!paint.starts_with('#')) return {};
  paint.remove_prefix(1);
  std::size_t end = 0;
  while (end < paint.size() && paint[end] != ')' && paint[end] != '\'' && paint[end] != '"' &&
         paint[end] != ' ')
    ++end;
  return paint.substr(0, end);
}

double Gradient::opacity_at(Vec2 user, const PageRect& box) const {
  if (stops.empty()) return 0.0;
  // The gradient's own transform applies first, then the box stretches the result; the inverse
  // takes a user point back through both.
  Affine to_user = transform;
  if (over_box) to_user = Affine{box.width, 0, 0, box.height, box.left, box.top}.after(transform);
  // A box without area (a level line) has no place for the gradient: it paints nothing.
  const std::optional<Affine> back = inverse(to_user);
  if (!back) return 0.0;
  const Vec2 q = back->apply(user);
  double t = 1.0;
  if (radial) {
    if (radius > 0.0) t = radial_position(*this, q);
  } else {
    const Vec2 d{to.x - from.x, to.y - from.y};
    const double length2 = d.x * d.x + d.y * d.y;
    if (length2 > 0.0) t = ((q.x - from.x) * d.x + (q.y - from.y) * d.y) / length2;
  }
  t = spread_position(t, spread);
  if (t <= stops.front().offset) return stops.front().opacity;
  // Stops of opacity 1 at 0.25 and 0 at 0.75 give 0.5 at t = 0.5. Where two stops share an offset,
  // a point exactly there takes the earlier one's opacity.
  for (std::size_t k = 1; k < stops.size(); ++k) {
    const GradientStop& a = stops[k - 1];
    const GradientStop& b = stops[k];
    if (t > b.offset) continue;
    const double span = b.offset - a.offset;
    return span > 0.0 ? a.opacity + (b.opacity - a.opacity) * (t - a.offset) / span : b.opacity;
  }
  return stops.back().opacity;
}

GradientTable::GradientTable(const std::vector<XmlElement>& elements, const StyleSheet& sheet,
                             const PageRect& viewport) {
  // These keys are views into the elements' id strings, needed only in here; the table's own keys
  // are copies. When an id occurs twice, the first gradient keeps it.
  std::unordered_map<std::string_view, std::size_t> ids;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!is_gradient(local_name(elements[i].name))) continue;
    if (const std::string* id = attribute(elements[i], "id")) ids.emplace(*id, i);
  }
  // The stops must be in their final place before any gradient is read, as each takes a span into
  // this map.
  stops_ = stops_by_gradient(elements, sheet);
  for (const auto& [id, at] : ids) {
    const ChainReader chain(elements, ids, at);
    gradients_.emplace(std::string(id),
                       read_gradient(chain, local_name(elements[at].name) == "radialGradient",
                                     chain.stops(stops_), viewport));
  }
}

void cut_to_gradients(const std::vector<GradientShape>& shapes, const Affine& drawing_to_canvas,
                      const std::vector<std::vector<Vec2>>& flat,
                      std::vector<std::vector<std::vector<Vec2>>>& parts) {
  // The gradients are asked along the lines at most half a pixel apart, and never more than
  // a few million times in all.
  double length = 0.0;
  for (const GradientShape& shape : shapes) {
    for (std::size_t k = shape.first; k < shape.end; ++k) {
      for (std::size_t i = 1; i < flat[k].size(); ++i)
        length += std::hypot(flat[k][i].x - flat[k][i - 1].x, flat[k][i].y - flat[k][i - 1].y);
    }
  }
  // Half a pixel serves up to 2,000,000 px of line in all; 8,000,000 px give a step of 2.
  const double step = std::max(0.5, length / 4.0e6);
  for (const GradientShape& shape : shapes) {
    // A transform without an inverse gives no user point to ask at: every part of such a shape is
    // replaced by nothing, and shows is never called.
    const std::optional<Affine> back = inverse(drawing_to_canvas.after(shape.transform));
    std::vector<std::vector<Vec2>> user;
    for (std::size_t k = shape.first; k < shape.end; ++k) {
      std::vector<Vec2>& points = user.emplace_back();
      if (back) {
        for (const Vec2 p : flat[k]) points.push_back(back->apply(p));
      }
    }
    const PageRect box = bounds_of(user);
    // Either paint alone is enough to keep a point; a null pointer stands for a paint the shape
    // does not have.
    const auto shows = [&](Vec2 p) {
      const Vec2 u = back->apply(p);
      return (shape.fill &&
              shape.fill_opacity * shape.fill->opacity_at(u, box) >= kVisibleOpacity) ||
             (shape.stroke &&
              shape.stroke_opacity * shape.stroke->opacity_at(u, box) >= kVisibleOpacity);
    };
    for (std::size_t k = shape.first; k < shape.end; ++k) {
      std::vector<std::vector<Vec2>> kept;
      if (back) {
        // The lines stay in canvas coordinates, so the step is in canvas pixels whatever the
        // shape's transform.
        for (const auto& line : parts[k]) keep_where(line, step, shows, kept);
      }
      parts[k] = std::move(kept);
    }
  }
}

// Null also covers an id that no gradient has; the walk then notes no gradient shape, and the
// outline is left uncut by gradients.
const Gradient* GradientTable::find(std::string_view paint) const {
  const std::string_view id = paint_url(paint);
  if (id.empty()) return nullptr;
  const auto found = gradients_.find(std::string(id));
  return found == gradients_.end() ? nullptr : &found->second;
}

}  // namespace sorami
