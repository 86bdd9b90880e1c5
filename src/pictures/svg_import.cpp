#include "pictures/svg_import.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <unordered_map>

#include "pictures/outline.h"
#include "pictures/placement.h"
#include "pictures/svg_numbers.h"
#include "pictures/svg_path.h"

namespace sorami {
namespace {

// "use" may refer to elements that use others; deeper than this is refused, and so is a
// document whose uses would make the walk visit more elements than this in all.
constexpr int kMaxUseDepth = 16;
constexpr std::size_t kMaxVisitedElements = 2'000'000;
constexpr std::size_t kMaxFlattenedPoints = 4'000'000;

std::string_view local_name(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const std::string* attribute(const XmlElement& element, std::string_view name) {
  for (const XmlAttribute& a : element.attributes) {
    if (local_name(a.name) == name) return &a.value;
  }
  return nullptr;
}

double length_or(const XmlElement& element, std::string_view name, double fallback,
                 double percent_reference) {
  const std::string* text = attribute(element, name);
  if (!text) return fallback;
  return parse_length(*text, percent_reference).value_or(fallback);
}

// Elements whose contents are never drawn where they stand: definitions are drawn only
// through "use"; the others are not line art.
bool is_skipped_container(std::string_view name) {
  constexpr std::string_view kSkipped[] = {
      "defs",  "symbol", "clipPath", "mask",           "pattern",       "marker",
      "style", "script", "metadata", "title",          "desc",          "foreignObject",
      "text",  "image",  "filter",   "linearGradient", "radialGradient"};
  return std::find(std::begin(kSkipped), std::end(kSkipped), name) != std::end(kSkipped);
}

bool is_ignored_kind(std::string_view name) {
  return name == "text" || name == "image" || name == "filter";
}

// A fill other than none, or a filter, asked for by an attribute or the style.
bool asks_for_unsupported(const XmlElement& element) {
  const auto fills = [](std::string_view value) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    return !value.starts_with("none");
  };
  if (const std::string* fill = attribute(element, "fill"); fill && fills(*fill)) return true;
  if (attribute(element, "filter")) return true;
  if (const std::string* style = attribute(element, "style")) {
    if (style->find("filter") != std::string::npos) return true;
    for (std::size_t at = style->find("fill"); at != std::string::npos;
         at = style->find("fill", at + 4)) {
      std::string_view rest = std::string_view(*style).substr(at + 4);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      if (rest.starts_with(":") && fills(rest.substr(1))) return true;
    }
  }
  return false;
}

std::optional<Affine> parse_transform(std::string_view text) {
  Affine result;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() &&
           (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == ','))
      ++at;
    if (at >= text.size()) return result;
    const std::size_t open = text.find('(', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find(')', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view name = text.substr(at, open - at);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
      name.remove_suffix(1);
    NumberScanner in(text.substr(open + 1, close - open - 1));
    double v[6] = {};
    int n = 0;
    while (n < 6 && !in.at_end()) {
      const auto value = in.number();
      if (!value) return std::nullopt;
      v[n++] = *value;
    }
    if (!in.at_end()) return std::nullopt;
    Affine t;
    const double radians = v[0] * std::numbers::pi / 180.0;
    if (name == "matrix" && n == 6) {
      t = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == "translate" && (n == 1 || n == 2)) {
      t.e = v[0];
      t.f = n == 2 ? v[1] : 0.0;
    } else if (name == "scale" && (n == 1 || n == 2)) {
      t.a = v[0];
      t.d = n == 2 ? v[1] : v[0];
    } else if (name == "rotate" && (n == 1 || n == 3)) {
      const Affine turn{
          std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0.0, 0.0};
      const Affine to{1, 0, 0, 1, v[1], v[2]};
      const Affine back{1, 0, 0, 1, -v[1], -v[2]};
      t = to.after(turn).after(back);
    } else if (name == "skewX" && n == 1) {
      t.c = std::tan(radians);
    } else if (name == "skewY" && n == 1) {
      t.b = std::tan(radians);
    } else {
      return std::nullopt;
    }
    result = result.after(t);
    at = close + 1;
  }
}

class Walker {
 public:
  Walker(const std::vector<XmlElement>& elements, std::vector<Subpath>& out, PageRect viewport)
      : elements_(elements), outline_(out), viewport_(viewport) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (const std::string* id = attribute(elements[i], "id")) ids_.emplace(*id, i);
    }
  }

  // The element's subtree; the element itself is drawn (or grouped) whatever its kind, so
  // that "use" can reach into definitions.
  void walk(std::size_t root, const Affine& transform, int use_depth) {
    if (use_depth > kMaxUseDepth) {
      problem_ = SvgProblem::TooDeep;
      return;
    }
    struct Level {
      int depth;
      Affine transform;
    };
    std::vector<Level> stack;
    const int root_depth = elements_[root].depth;
    std::size_t i = root;
    while (i < elements_.size() && problem_ == SvgProblem::None) {
      const XmlElement& element = elements_[i];
      if (i != root && element.depth <= root_depth) break;
      if (++visited_ > kMaxVisitedElements) {
        problem_ = SvgProblem::TooComplex;
        return;
      }
      if (element.depth - root_depth > kMaxSvgDepth) {
        problem_ = SvgProblem::TooDeep;
        return;
      }
      while (!stack.empty() && stack.back().depth >= element.depth) stack.pop_back();
      const Affine parent = stack.empty() ? transform : stack.back().transform;
      const std::string_view name = local_name(element.name);
      const std::string* display = attribute(element, "display");
      const bool hidden = display && *display == "none";
      if (is_ignored_kind(name) || asks_for_unsupported(element)) parts_ignored_ = true;
      if (hidden || (i != root && is_skipped_container(name))) {
        i = end_of_subtree(i);
        continue;
      }
      Affine own = parent;
      if (const std::string* t = attribute(element, "transform")) {
        if (const auto parsed = parse_transform(*t)) own = parent.after(*parsed);
      }
      if (name == "use") {
        use(element, own, use_depth);
      } else if (name == "svg" && i != root) {
        own = own.after(Affine{1, 0, 0, 1, length_or(element, "x", 0, viewport_.width),
                               length_or(element, "y", 0, viewport_.height)});
      } else {
        outline_.set_transform(own);
        shape(name, element);
      }
      if (outline_.overflowed()) problem_ = SvgProblem::TooComplex;
      stack.push_back({element.depth, own});
      ++i;
    }
  }

  SvgProblem problem() const { return problem_; }
  bool parts_ignored() const { return parts_ignored_; }

 private:
  std::size_t end_of_subtree(std::size_t i) const {
    const int depth = elements_[i].depth;
    ++i;
    while (i < elements_.size() && elements_[i].depth > depth) ++i;
    return i;
  }

  void use(const XmlElement& element, const Affine& own, int use_depth) {
    const std::string* href = attribute(element, "href");
    if (!href || href->size() < 2 || (*href)[0] != '#') return;
    const auto found = ids_.find(href->substr(1));
    if (found == ids_.end()) return;
    const Affine placed = own.after(Affine{1, 0, 0, 1, length_or(element, "x", 0, viewport_.width),
                                           length_or(element, "y", 0, viewport_.height)});
    walk(found->second, placed, use_depth + 1);
  }

  double len(const XmlElement& e, std::string_view name, double reference) const {
    return length_or(e, name, 0.0, reference);
  }

  void shape(std::string_view name, const XmlElement& e) {
    const double w = viewport_.width;
    const double h = viewport_.height;
    const double diagonal = std::hypot(w, h) / std::numbers::sqrt2;
    OutlineBuilder& o = outline_;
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
        if (!y) break;
        if (first) {
          o.move_to({*x, *y});
        } else {
          o.line_to({*x, *y});
        }
        first = false;
      }
      if (!first && name == "polygon") o.close();
    } else if (name == "rect") {
      rect(e, w, h);
    } else if (name == "circle") {
      const double r = len(e, "r", diagonal);
      ellipse(len(e, "cx", w), len(e, "cy", h), r, r);
    } else if (name == "ellipse") {
      ellipse(len(e, "cx", w), len(e, "cy", h), len(e, "rx", w), len(e, "ry", h));
    }
  }

  void ellipse(double cx, double cy, double rx, double ry) {
    if (rx <= 0.0 || ry <= 0.0) return;
    OutlineBuilder& o = outline_;
    o.move_to({cx + rx, cy});
    o.arc_to(rx, ry, 0, false, true, {cx - rx, cy});
    o.arc_to(rx, ry, 0, false, true, {cx + rx, cy});
    o.close();
  }

  void rect(const XmlElement& e, double vw, double vh) {
    const double x = len(e, "x", vw);
    const double y = len(e, "y", vh);
    const double w = len(e, "width", vw);
    const double h = len(e, "height", vh);
    if (w <= 0.0 || h <= 0.0) return;
    const std::string* rx_text = attribute(e, "rx");
    const std::string* ry_text = attribute(e, "ry");
    double rx = rx_text ? len(e, "rx", vw) : -1.0;
    double ry = ry_text ? len(e, "ry", vh) : -1.0;
    if (rx < 0.0) rx = ry;
    if (ry < 0.0) ry = rx;
    rx = std::clamp(rx, 0.0, w / 2.0);
    ry = std::clamp(ry, 0.0, h / 2.0);
    OutlineBuilder& o = outline_;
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

  const std::vector<XmlElement>& elements_;
  OutlineBuilder outline_;
  PageRect viewport_;
  std::unordered_map<std::string, std::size_t> ids_;
  std::size_t visited_ = 0;
  SvgProblem problem_ = SvgProblem::None;
  bool parts_ignored_ = false;
};

struct RootView {
  PageRect page;      // in viewport units; width 0 when the content decides
  Affine to_page;     // the root's user units to the viewport
  PageRect viewport;  // what percentages refer to
};

RootView root_view(const XmlElement& root) {
  RootView view;
  std::optional<PageRect> box;
  if (const std::string* text = attribute(root, "viewBox")) {
    NumberScanner in(*text);
    double v[4];
    bool complete = true;
    for (double& value : v) {
      const auto n = in.number();
      complete = complete && n.has_value();
      value = n.value_or(0.0);
    }
    if (complete && v[2] > 0.0 && v[3] > 0.0) box = PageRect{v[0], v[1], v[2], v[3]};
  }
  const double reference_w = box ? box->width : 0.0;
  const double reference_h = box ? box->height : 0.0;
  double width = length_or(root, "width", reference_w, reference_w);
  double height = length_or(root, "height", reference_h, reference_h);
  if (box) {
    if (width <= 0.0) width = box->width;
    if (height <= 0.0) height = box->height;
    const std::string* aspect = attribute(root, "preserveAspectRatio");
    const bool stretch = aspect && aspect->find("none") != std::string::npos;
    double sx = width / box->width;
    double sy = height / box->height;
    double tx = 0.0;
    double ty = 0.0;
    if (!stretch) {
      sx = sy = std::min(sx, sy);
      tx = (width - box->width * sx) / 2.0;
      ty = (height - box->height * sy) / 2.0;
    }
    view.to_page = {sx, 0, 0, sy, tx - box->left * sx, ty - box->top * sy};
    view.page = {0, 0, width, height};
    view.viewport = *box;
  } else if (width > 0.0 && height > 0.0) {
    view.page = {0, 0, width, height};
    view.viewport = view.page;
  }
  return view;
}

PageRect bounds(const std::vector<std::vector<Vec2>>& lines) {
  double left = std::numeric_limits<double>::max();
  double top = left;
  double right = -left;
  double bottom = -left;
  for (const auto& line : lines) {
    for (const Vec2 p : line) {
      left = std::min(left, p.x);
      top = std::min(top, p.y);
      right = std::max(right, p.x);
      bottom = std::max(bottom, p.y);
    }
  }
  if (left > right) return {};
  return {left, top, right - left, bottom - top};
}

void map_subpaths(std::vector<Subpath>& subpaths, const Placement& placement) {
  for (Subpath& s : subpaths) {
    s.start = placement.apply(s.start);
    for (OutlinePiece& piece : s.pieces) {
      for (Vec2& p : piece.p) p = placement.apply(p);
    }
  }
}

}  // namespace

SvgPicture import_svg(const XmlDocument& document, const Rect& frame) {
  SvgPicture picture;
  if (document.error == PictureError::Doctype) {
    picture.problem = SvgProblem::Doctype;
    return picture;
  }
  if (document.error != PictureError::None || document.elements.empty()) {
    picture.problem = SvgProblem::Unreadable;
    return picture;
  }
  const XmlElement& root = document.elements.front();
  if (local_name(root.name) != "svg") {
    picture.problem = SvgProblem::NotSvg;
    return picture;
  }
  const RootView view = root_view(root);
  std::vector<Subpath> subpaths;
  Walker walker(document.elements, subpaths, view.viewport);
  walker.walk(0, view.to_page, 0);
  picture.parts_ignored = walker.parts_ignored();
  if (walker.problem() != SvgProblem::None) {
    picture.problem = walker.problem();
    return picture;
  }
  PageRect page = view.page;
  if (page.width <= 0.0 || page.height <= 0.0) {
    // The drawing itself is the page: its extent from a coarse flattening.
    std::vector<std::vector<Vec2>> coarse;
    PageRect hull;
    {
      std::vector<std::vector<Vec2>> corners;
      for (const Subpath& s : subpaths) {
        std::vector<Vec2>& c = corners.emplace_back(1, s.start);
        for (const OutlinePiece& piece : s.pieces) c.insert(c.end(), piece.p, piece.p + 3);
      }
      hull = bounds(corners);
    }
    const double size = std::max({hull.width, hull.height, 1e-9});
    if (!flatten(subpaths, size / 2000.0, kMaxFlattenedPoints, coarse)) {
      picture.problem = SvgProblem::TooComplex;
      return picture;
    }
    page = bounds(coarse);
  }
  const Placement placement = fit_to_frame(page, frame);
  map_subpaths(subpaths, placement);
  picture.origin = placement.apply(view.to_page.apply({0.0, 0.0}));
  std::vector<std::vector<Vec2>> lines;
  if (!flatten(subpaths, kFlatteningTolerance, kMaxFlattenedPoints, lines)) {
    picture.problem = SvgProblem::TooComplex;
    return picture;
  }
  for (auto& line : lines) {
    bool finite = true;
    for (const Vec2 p : line) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    if (finite && line.size() >= 2) picture.strokes.push_back(std::move(line));
  }
  if (picture.strokes.empty()) picture.problem = SvgProblem::Empty;
  return picture;
}

}  // namespace sorami
