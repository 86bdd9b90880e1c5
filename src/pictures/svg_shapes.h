// The outline of each SVG shape element (path, line, polyline, polygon, rect with its rounded
// corners, circle, ellipse) in the element's own coordinates.
#pragma once

#include <string_view>

#include "pictures/outline.h"
#include "pictures/placement.h"
#include "platform/files.h"

namespace sorami {

// The attribute as a length, percentages of the reference; the fallback when it is missing or
// not a length.
double length_or(const XmlElement& element, std::string_view name, double fallback,
                 double percent_reference);

// Adds the shape's outline; percentages refer to the viewport, an element of another kind adds
// nothing.
void shape_outline(std::string_view name, const XmlElement& e, const PageRect& viewport,
                   OutlineBuilder& o);

}  // namespace sorami
