// SVG gradients as far as they decide where a shape can be seen: how opaque the paint is at
// each point, from the stops' opacities along the gradient (linear or radial, over the shape's
// box or in its user space, padded, reflected or repeated). Colours are not read.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pictures/outline.h"
#include "pictures/placement.h"
#include "pictures/svg_style.h"

namespace sorami {

struct GradientStop {
  double offset = 0.0;
  double opacity = 1.0;
};

struct Gradient {
  enum class Spread { Pad, Reflect, Repeat };
  bool radial = false;
  bool over_box = true;  // objectBoundingBox: the coordinates are fractions of the shape's box
  Affine transform;      // gradientTransform
  Vec2 from, to;         // a linear gradient's vector
  Vec2 centre, focus;    // a radial one's circle and focal point
  double radius = 0.5;
  Spread spread = Spread::Pad;
  std::span<const GradientStop> stops;  // offsets ascending; none: the paint is none

  // The paint's opacity at a point of the shape's user space, whose bounding box there is box.
  double opacity_at(Vec2 user, const PageRect& box) const;
};

// Every gradient of the document by its id, each with what it takes from the gradients it
// refers to (href): the attributes it does not say and the stops when it has none.
class GradientTable {
 public:
  // Percentages of gradients in user space refer to the viewport.
  GradientTable(const std::vector<XmlElement>& elements, const StyleSheet& sheet,
                const PageRect& viewport);
  // The gradients hold views of the stops the table keeps.
  GradientTable(const GradientTable&) = delete;
  GradientTable& operator=(const GradientTable&) = delete;
  // The gradient a paint ("url(#id)") names, or nothing when it names no gradient.
  const Gradient* find(std::string_view paint) const;

 private:
  // Gradients that refer to the same one share its stops.
  std::unordered_map<std::size_t, std::vector<GradientStop>> stops_;
  std::unordered_map<std::string, Gradient> gradients_;
};

// A shape whose every paint is a gradient: it shows where one of them is visible enough.
struct GradientShape {
  std::size_t first, end;  // its subpaths
  Affine transform;        // its user space to the drawing
  const Gradient* fill;
  const Gradient* stroke;
  double fill_opacity;  // the groups' and its own
  double stroke_opacity;
};

// Cuts each gradient shape's parts (the lines of subpath k, on the canvas) to where one of its
// paints is at least kVisibleOpacity; its box is that of its whole outline (flat, the subpaths
// on the canvas, before any cut).
void cut_to_gradients(const std::vector<GradientShape>& shapes, const Affine& drawing_to_canvas,
                      const std::vector<std::vector<Vec2>>& flat,
                      std::vector<std::vector<std::vector<Vec2>>>& parts);

// The id in a paint's "url(#id)", or empty.
std::string_view paint_url(std::string_view paint);

}  // namespace sorami
