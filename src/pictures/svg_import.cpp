#include "pictures/svg_import.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <unordered_map>

#include "pictures/outline.h"
#include "pictures/placement.h"
#include "pictures/svg_clip_path.h"
#include "pictures/svg_cut.h"
#include "pictures/svg_gradient.h"
#include "pictures/svg_numbers.h"
#include "pictures/svg_path.h"
#include "pictures/svg_shapes.h"
#include "pictures/svg_style.h"
#include "pictures/svg_transform.h"
#include "pictures/svg_viewport.h"

namespace sorami {
namespace {

// "use" may refer to elements that use others; deeper than this is refused, and so is a
// document whose uses would make the walk visit more elements than this in all.
constexpr int kMaxUseDepth = 16;
constexpr std::size_t kMaxVisitedElements = 2'000'000;
constexpr std::size_t kMaxFlattenedPoints = 4'000'000;
// Points of the lines times edges of the clip paths cutting them: a few seconds of tests.
constexpr double kMaxClipPieceTests = 2.0e9;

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

// A fill that paints, or a filter, asked for in any of the ways a style can be said.
bool asks_for_unsupported(const StyleDeclarations& declared) {
  const auto fill = declared.get("fill");
  const auto filter = declared.get("filter");
  return (fill && !fill->starts_with("none") && *fill != "transparent") ||
         (filter && *filter != "none");
}

// What a level of the walk hands to its children.
struct Level {
  int depth = 0;
  Affine transform;
  SvgPaint paint;
  PageRect viewport;           // what percentages refer to
  int clip = -1;               // the innermost viewport or clip path that cuts what it holds
  std::string_view clip_path;  // the element's own clip-path, which its subtree keeps
  bool is_switch = false;
  bool switch_taken = false;
};

// A child of "switch" applies when it needs no extension (Sorami has none) and, when it names
// languages, English is among them.
bool applies(const XmlElement& element) {
  if (attribute(element, "requiredExtensions")) return false;
  const std::string* languages = attribute(element, "systemLanguage");
  if (!languages) return true;
  std::string_view rest = *languages;
  while (!rest.empty()) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == ',')) rest.remove_prefix(1);
    if (rest.starts_with("en") &&
        (rest.size() == 2 || rest[2] == '-' || rest[2] == ',' || rest[2] == ' '))
      return true;
    const std::size_t comma = rest.find(',');
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma);
  }
  return false;
}

class Walker {
 public:
  Walker(const std::vector<XmlElement>& elements, std::vector<Subpath>& out,
         const PageRect& viewport)
      : elements_(elements),
        out_(out),
        outline_(out),
        sheet_(elements),
        gradients_(elements, sheet_, viewport) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (const std::string* id = attribute(elements[i], "id")) ids_.emplace(*id, i);
    }
  }

  // The element's subtree; the element itself is drawn (or grouped) whatever its kind, so
  // that "use" can reach into definitions. A use's size, when it gives one, is the viewport
  // of the symbol or svg it refers to.
  void walk(std::size_t root, const Level& context, int use_depth,
            std::optional<Vec2> use_size = std::nullopt) {
    if (use_depth > kMaxUseDepth) {
      problem_ = SvgProblem::TooDeep;
      return;
    }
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
      Level* parent = stack.empty() ? nullptr : &stack.back();
      const Level& from = parent ? *parent : context;
      const std::string_view name = local_name(element.name);
      const StyleDeclarations declared = sheet_.declarations(element);
      Level own = level_of(element, name, from, declared);
      if (!own.paint.removed && (is_ignored_kind(name) || asks_for_unsupported(declared)))
        parts_ignored_ = true;
      if (skipped(i, root, name, own, parent) ||
          !visit(i, root, element, name, own, from, use_depth, use_size)) {
        i = end_of_subtree(i);
        continue;
      }
      if (outline_.overflowed()) problem_ = SvgProblem::TooComplex;
      stack.push_back(own);
      ++i;
    }
  }

  // The element's level: what it inherits from its parent's, with its own paint.
  static Level level_of(const XmlElement& element, std::string_view name, const Level& from,
                        const StyleDeclarations& declared) {
    Level own = from;
    own.depth = element.depth;
    own.is_switch = name == "switch";
    own.switch_taken = false;
    own.paint = paint_of(declared, from.paint);
    own.clip_path = declared.get("clip-path").value_or(std::string_view());
    return own;
  }

  // Whether the element and its subtree are left out: its paint removed, a container never
  // drawn, or a switch's child after the one taken (the first that applies is marked taken).
  bool skipped(std::size_t i, std::size_t root, std::string_view name, const Level& own,
               Level* parent) const {
    bool skip = own.paint.removed || (i != root && is_skipped_container(name));
    if (!skip && parent && parent->is_switch) {
      skip = parent->switch_taken || !applies(elements_[i]);
      if (!skip) parent->switch_taken = true;
    }
    return skip;
  }

  // The element itself: its transform taken, then used, entered as a viewport or drawn.
  // False when a viewport shows nothing, so that its subtree is passed.
  bool visit(std::size_t i, std::size_t root, const XmlElement& element, std::string_view name,
             Level& own, const Level& from, int use_depth, std::optional<Vec2> use_size) {
    if (const std::string* t = attribute(element, "transform")) {
      if (const auto parsed = parse_transform(*t)) own.transform = from.transform.after(*parsed);
    }
    if (!own.clip_path.empty()) clip_to(own);
    if (name == "use") {
      use(element, own, use_depth);
    } else if ((name == "svg" && i != 0) || (name == "symbol" && i == root && use_depth > 0)) {
      return enter_viewport(element, name == "svg", use_size, own);
    } else if (own.paint.draws() &&
               !(own.paint.fill_is_page && !own.paint.strokes() && out_.empty())) {
      const std::size_t before = out_.size();
      outline_.set_transform(own.transform);
      shape_outline(name, element, own.viewport, outline_);
      if (!own.paint.strokes()) close_fill_outlines(before);
      clip_of_subpath_.resize(out_.size(), own.clip);
      note_gradients(own, before);
    }
    return true;
  }

  const std::vector<GradientShape>& gradient_shapes() const { return gradient_shapes_; }

  SvgProblem problem() const { return problem_; }
  bool parts_ignored() const { return parts_ignored_; }
  // A viewport that hides its overflow (a quad in the drawing's coordinates) or a clip path
  // (region, an index into regions()), within the clip of its parent.
  struct Clip {
    ClipQuad quad;
    int region;
    int parent;
  };
  // The clips each subpath is cut by, innermost first.
  std::vector<const Clip*> clips_of(std::size_t subpath) const {
    std::vector<const Clip*> chain;
    for (int c = subpath < clip_of_subpath_.size() ? clip_of_subpath_[subpath] : -1; c >= 0;
         c = clips_[c].parent)
      chain.push_back(&clips_[c]);
    return chain;
  }
  int add_clip(const ClipQuad& quad, int parent) {
    clips_.push_back({quad, -1, parent});
    return static_cast<int>(clips_.size()) - 1;
  }
  const std::vector<ClipRegion>& regions() const { return regions_; }

 private:
  // The element's clip path, when it names one that can be known, cuts its subtree.
  void clip_to(Level& own) {
    const auto found = ids_.find(std::string(paint_url(own.clip_path)));
    if (found == ids_.end()) return;
    const std::size_t at = found->second;
    if (local_name(elements_[at].name) != "clipPath") return;
    std::optional<ClipRegion> region = read_clip_path(at, own);
    if (!region) return;
    regions_.push_back(std::move(*region));
    clips_.push_back({{}, static_cast<int>(regions_.size()) - 1, own.clip});
    own.clip = static_cast<int>(clips_.size()) - 1;
  }

  // The shapes of a clipPath, each by its clip rule; nothing when it holds text, whose letters
  // are not known here, so that what it clips is kept whole rather than lost.
  std::optional<ClipRegion> read_clip_path(std::size_t at, const Level& own) {
    const XmlElement& clip = elements_[at];
    ClipRegion region;
    const std::string* units = attribute(clip, "clipPathUnits");
    region.over_box = units && *units == "objectBoundingBox";
    region.to_drawing = own.transform;
    if (const std::string* t = attribute(clip, "transform")) {
      if (const auto parsed = parse_transform(*t)) region.to_drawing = own.transform.after(*parsed);
    }
    const StyleDeclarations clip_declared = sheet_.declarations(clip);
    const auto rule_of = [](const StyleDeclarations& d) { return d.get("clip-rule"); };
    const bool clip_even_odd = rule_of(clip_declared).value_or("") == "evenodd";
    for (std::size_t i = at + 1; i < elements_.size() && elements_[i].depth > clip.depth; ++i) {
      // Each use of a clip path reads it again: the walk's count of elements holds for both.
      if (++visited_ > kMaxVisitedElements) {
        problem_ = SvgProblem::TooComplex;
        return std::nullopt;
      }
      if (elements_[i].depth != clip.depth + 1) continue;
      const XmlElement* child = &elements_[i];
      if (local_name(child->name) == "text") return std::nullopt;
      const StyleDeclarations declared = sheet_.declarations(*child);
      const SvgPaint paint = paint_of(declared, SvgPaint{});
      if (paint.removed || !paint.visible) continue;
      Affine transform;
      if (const std::string* t = attribute(*child, "transform"))
        transform = parse_transform(*t).value_or(Affine{});
      const std::optional<std::string_view> rule = rule_of(declared);
      const bool even_odd = rule ? *rule == "evenodd" : clip_even_odd;
      if (local_name(child->name) == "use") {
        // A use within a clip path stands for one shape.
        transform = transform.after(
            Affine{1, 0, 0, 1, length_or(*child, "x", 0, 0), length_or(*child, "y", 0, 0)});
        const std::string* href = attribute(*child, "href");
        const auto used = href && href->starts_with('#') ? ids_.find(href->substr(1)) : ids_.end();
        if (used == ids_.end()) continue;
        child = &elements_[used->second];
        if (local_name(child->name) == "text") return std::nullopt;
        if (const std::string* t = attribute(*child, "transform"))
          transform = transform.after(parse_transform(*t).value_or(Affine{}));
      }
      ClipShape& shape = region.shapes.emplace_back();
      shape.even_odd = even_odd;
      OutlineBuilder builder(shape.subpaths);
      builder.set_transform(transform);
      shape_outline(local_name(child->name), *child, own.viewport, builder);
      for (const Subpath& s : shape.subpaths) clip_pieces_ += s.pieces.size() + 1;
      if (builder.overflowed() || clip_pieces_ > OutlineBuilder::kMaxPieces) {
        problem_ = SvgProblem::TooComplex;
        return std::nullopt;
      }
    }
    return region;
  }

  void note_gradients(const Level& own, std::size_t first) {
    const SvgPaint& p = own.paint;
    const Gradient* fill = p.fills() ? gradients_.find(p.fill_paint) : nullptr;
    const Gradient* stroke = p.strokes() ? gradients_.find(p.stroke_paint) : nullptr;
    // A flat paint (or a pattern) shows the whole outline.
    if ((p.fills() && !fill) || (p.strokes() && !stroke) || first == out_.size()) return;
    gradient_shapes_.push_back({first, out_.size(), own.transform, fill, stroke,
                                p.opacity * p.fill_opacity, p.opacity * p.stroke_opacity});
  }

  std::size_t end_of_subtree(std::size_t i) const {
    const int depth = elements_[i].depth;
    ++i;
    while (i < elements_.size() && elements_[i].depth > depth) ++i;
    return i;
  }

  // A shape seen only by its fill shows the fill's edge, which runs back to where each of its
  // subpaths began; a bare line encloses nothing and stays as it is.
  void close_fill_outlines(std::size_t first) {
    for (std::size_t k = first; k < out_.size(); ++k) {
      Subpath& s = out_[k];
      if (s.pieces.size() < 2 || s.pieces.back().p[2] == s.start) continue;
      s.pieces.push_back({false, {s.start, s.start, s.start}});
    }
  }

  // A nested svg at its x and y, or a symbol at the use's place: its view box fitted into its
  // width and height, what overflows them hidden. False when it has no area.
  bool enter_viewport(const XmlElement& element, bool is_svg, std::optional<Vec2> use_size,
                      Level& own) {
    const PageRect outer = own.viewport;
    PageRect viewport{is_svg ? length_or(element, "x", 0, outer.width) : 0.0,
                      is_svg ? length_or(element, "y", 0, outer.height) : 0.0,
                      length_or(element, "width", outer.width, outer.width),
                      length_or(element, "height", outer.height, outer.height)};
    if (use_size) {
      if (use_size->x > 0.0) viewport.width = use_size->x;
      if (use_size->y > 0.0) viewport.height = use_size->y;
    }
    if (viewport.width <= 0.0 || viewport.height <= 0.0) return false;
    own.clip = add_clip(corners_of(viewport, own.transform), own.clip);
    if (const auto box = parse_view_box(attribute(element, "viewBox"))) {
      own.transform = own.transform.after(view_box_to_viewport(
          *box, viewport, parse_aspect(attribute(element, "preserveAspectRatio"))));
      own.viewport = *box;
    } else {
      own.transform = own.transform.after(Affine{1, 0, 0, 1, viewport.left, viewport.top});
      own.viewport = {0, 0, viewport.width, viewport.height};
    }
    return true;
  }

  void use(const XmlElement& element, const Level& own, int use_depth) {
    const std::string* href = attribute(element, "href");
    if (!href || href->size() < 2 || (*href)[0] != '#') return;
    const auto found = ids_.find(href->substr(1));
    if (found == ids_.end()) return;
    Level placed = own;
    placed.transform =
        own.transform.after(Affine{1, 0, 0, 1, length_or(element, "x", 0, own.viewport.width),
                                   length_or(element, "y", 0, own.viewport.height)});
    const Vec2 size{length_or(element, "width", 0, own.viewport.width),
                    length_or(element, "height", 0, own.viewport.height)};
    walk(found->second, placed, use_depth + 1, size);
  }

  const std::vector<XmlElement>& elements_;
  std::vector<Subpath>& out_;
  OutlineBuilder outline_;
  StyleSheet sheet_;
  GradientTable gradients_;
  std::vector<GradientShape> gradient_shapes_;
  std::unordered_map<std::string, std::size_t> ids_;
  std::vector<Clip> clips_;
  std::vector<ClipRegion> regions_;
  std::size_t clip_pieces_ = 0;
  std::vector<int> clip_of_subpath_;
  std::size_t visited_ = 0;
  SvgProblem problem_ = SvgProblem::None;
  bool parts_ignored_ = false;
};

struct RootView {
  PageRect page;       // in viewport units; width 0 when the content decides
  Affine to_page;      // the root's user units to the viewport
  PageRect viewport;   // what percentages refer to
  bool crops = false;  // a slice: what overflows the page is cut
};

RootView root_view(const XmlElement& root) {
  RootView view;
  const std::optional<PageRect> box = parse_view_box(attribute(root, "viewBox"));
  const double reference_w = box ? box->width : 0.0;
  const double reference_h = box ? box->height : 0.0;
  double width = length_or(root, "width", reference_w, reference_w);
  double height = length_or(root, "height", reference_h, reference_h);
  if (box) {
    if (width <= 0.0) width = box->width;
    if (height <= 0.0) height = box->height;
    const AspectRule rule = parse_aspect(attribute(root, "preserveAspectRatio"));
    view.page = {0, 0, width, height};
    view.to_page = view_box_to_viewport(*box, view.page, rule);
    view.viewport = *box;
    view.crops = rule.slice && !rule.stretch;
  } else if (width > 0.0 && height > 0.0) {
    view.page = {0, 0, width, height};
    view.viewport = view.page;
  }
  return view;
}

void map_subpaths(std::vector<Subpath>& subpaths, const Placement& placement) {
  for (Subpath& s : subpaths) {
    s.start = placement.apply(s.start);
    for (OutlinePiece& piece : s.pieces) {
      for (Vec2& p : piece.p) p = placement.apply(p);
    }
  }
}

double line_length(const std::vector<Vec2>& line) {
  double length = 0.0;
  for (std::size_t i = 1; i < line.size(); ++i)
    length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  return length;
}

// The clip paths on the canvas; nothing when they hold more than a drawing can.
std::optional<std::vector<CanvasRegion>> canvas_regions(
    const Walker& walker, const Affine& to_canvas, const std::vector<std::vector<Vec2>>& flat) {
  const std::vector<ClipRegion>& regions = walker.regions();
  // A region over its element's box needs that box, in the element's user space.
  std::vector<std::vector<std::vector<Vec2>>> in_user(regions.size());
  for (std::size_t k = 0; k < flat.size(); ++k) {
    for (const auto* clip : walker.clips_of(k)) {
      if (clip->region < 0 || !regions[clip->region].over_box) continue;
      const auto back = inverse(to_canvas.after(regions[clip->region].to_drawing));
      std::vector<Vec2>& points = in_user[clip->region].emplace_back();
      for (const Vec2 p : flat[k]) points.push_back(back ? back->apply(p) : p);
    }
  }
  std::vector<CanvasRegion> on_canvas;
  std::size_t points_left = kMaxFlattenedPoints;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    on_canvas.emplace_back(regions[r], to_canvas, bounds_of(in_user[r]), points_left);
    if (!on_canvas.back().complete()) return std::nullopt;
    points_left -= std::min(points_left, on_canvas.back().edges());
  }
  return on_canvas;
}

// The parts of each subpath's line (flat[k], on the canvas) inside its viewports and clip
// paths. False when the clip paths hold more than a drawing can.
bool cut_to_clips(const Walker& walker, const Affine& to_canvas,
                  const std::vector<std::vector<Vec2>>& flat,
                  std::vector<std::vector<std::vector<Vec2>>>& parts) {
  const auto regions = canvas_regions(walker, to_canvas, flat);
  if (!regions) return false;
  const std::vector<CanvasRegion>& on_canvas = *regions;
  // Each region is asked along the lines it cuts at most half a pixel apart, and the tests go
  // through some tens of millions of edges in all. Each piece of a line is asked once at least,
  // whatever the step: millions of points under a clip path of millions of edges would take
  // hours, and are refused as too complex.
  double work = 0.0;
  double piece_tests = 0.0;
  for (std::size_t k = 0; k < flat.size(); ++k) {
    for (const auto* clip : walker.clips_of(k)) {
      if (clip->region < 0) continue;
      const auto edges = static_cast<double>(on_canvas[clip->region].edges());
      work += line_length(flat[k]) * edges;
      piece_tests += static_cast<double>(flat[k].size()) * edges;
    }
  }
  if (piece_tests > kMaxClipPieceTests) return false;
  const double step = std::max(0.5, work / 5.0e7);
  for (std::size_t k = 0; k < flat.size(); ++k) {
    std::vector<std::vector<Vec2>>& kept = parts[k];
    kept.push_back(flat[k]);
    for (const auto* clip : walker.clips_of(k)) {
      std::vector<std::vector<Vec2>> cut;
      if (clip->region >= 0) {
        // An empty clip path shows nothing: no line is kept, so none is sampled, however long
        // (the budget above counts edges, and an empty region has none).
        const CanvasRegion& region = on_canvas[clip->region];
        if (region.edges() > 0) {
          for (const auto& line : kept)
            keep_where(
                line, step, [&](Vec2 p) { return region.inside(p); }, cut);
        }
      } else {
        ClipQuad quad;
        for (int c = 0; c < 4; ++c) quad[c] = to_canvas.apply(clip->quad[c]);
        for (const auto& line : kept) clip_polyline(line, quad, cut);
      }
      kept = std::move(cut);
    }
  }
  return true;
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
  Level top;
  top.depth = -1;
  top.transform = view.to_page;
  top.viewport = view.viewport;
  // A page that is sliced cuts what overflows it; one that is met keeps it, for the canvas can
  // still hold it.
  if (view.crops) top.clip = walker.add_clip(corners_of(view.page, Affine{}), -1);
  walker.walk(0, top, 0);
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
      hull = bounds_of(corners);
    }
    const double size = std::max({hull.width, hull.height, 1e-9});
    if (!flatten(subpaths, size / 2000.0, kMaxFlattenedPoints, coarse)) {
      picture.problem = SvgProblem::TooComplex;
      return picture;
    }
    page = bounds_of(coarse);
  }
  const Placement placement = fit_to_frame(page, frame);
  map_subpaths(subpaths, placement);
  picture.origin = placement.apply(view.to_page.apply({0.0, 0.0}));
  std::vector<std::vector<Vec2>> flat;
  if (!flatten(subpaths, kFlatteningTolerance, kMaxFlattenedPoints, flat)) {
    picture.problem = SvgProblem::TooComplex;
    return picture;
  }
  const Affine to_canvas{placement.scale,  0, 0, placement.scale, placement.shift.x,
                         placement.shift.y};
  std::vector<std::vector<std::vector<Vec2>>> parts(flat.size());
  if (!cut_to_clips(walker, to_canvas, flat, parts)) {
    picture.problem = SvgProblem::TooComplex;
    return picture;
  }
  cut_to_gradients(walker.gradient_shapes(), to_canvas, flat, parts);
  for (auto& kept : parts) {
    for (auto& line : kept) {
      bool finite = true;
      for (const Vec2 p : line) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
      if (finite && line.size() >= 2) picture.strokes.push_back(std::move(line));
    }
  }
  if (picture.strokes.empty()) picture.problem = SvgProblem::Empty;
  return picture;
}

}  // namespace sorami
