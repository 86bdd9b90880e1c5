// An SVG document's geometry as strokes on the canvas: every shape's outline (path, line,
// polyline, polygon, rect, circle, ellipse), through nested groups with their transforms and
// "use" of the document's own elements, the page (viewBox, width and height) fitted to the
// frame with its aspect kept and centred, curves flattened within 0.25 px there; clip paths and
// viewports cut the lines, and a gradient's shape shows only where the gradient does. Fills
// are drawn as their edges; text, images and filters are not drawn.
#pragma once

#include <vector>

#include "geometry/canvas_layout.h"
#include "pictures/strokes.h"
#include "platform/files.h"
#include "platform/ground.h"

namespace sorami {

enum class SvgProblem {
  None,
  Unreadable,  // not XML, or XML the platform refuses
  Doctype,     // a DOCTYPE that declares entities, which are never expanded
  NotSvg,      // the root element is not "svg"
  TooDeep,     // groups nested deeper than kMaxSvgDepth, or "use" within "use" too deep
  TooComplex,  // more pieces or points than a drawing can ever hold
  Empty,       // no shape with an outline
};

inline constexpr int kMaxSvgDepth = 256;
inline constexpr double kFlatteningTolerance = 0.25;

struct SvgPicture {
  SvgProblem problem = SvgProblem::None;
  std::vector<Stroke> strokes;  // client positions
  Vec2 origin;                  // where the document's (0, 0) lands
  bool parts_ignored = false;   // it held fills, text, images or filters
};

SvgPicture import_svg(const XmlDocument& document, const Rect& frame);

}  // namespace sorami
