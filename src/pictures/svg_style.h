// What an SVG element's painting properties are: its presentation attributes, the rules of the
// document's <style> sheets that select it (by element, class or id) and its own style
// attribute, in that order of strength; and from them whether its outline is drawn at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace sorami {

// The properties that decide whether a shape paints; nothing else is read from styles.
struct StyleDeclarations {
  std::vector<std::pair<std::string_view, std::string_view>> values;
  std::optional<std::string_view> get(std::string_view name) const;
};

// The rules of every <style> element of the document whose selectors are one simple selector:
// "rect", ".class", "#id" or "*" (lists of them too). Rules with other selectors are left out.
class StyleSheet {
 public:
  explicit StyleSheet(const std::vector<XmlElement>& elements);
  // The element's painting properties as the document says them; views into the document and
  // the sheet, valid while both live.
  StyleDeclarations declarations(const XmlElement& element) const;

 private:
  struct Rule {
    int specificity = 0;  // 0 "*", 1 element, 2 class, 3 id
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
  };
  void parse(std::string_view text);
  bool selects(const Rule& rule, const XmlElement& element) const;

  std::vector<Rule> rules_;
};

// Paint fainter than this is not seen as a line: a shape whose paint is (a group's opacity
// times its own), and the parts of a gradient's shape where the gradient is.
inline constexpr double kVisibleOpacity = 0.1;

// What a shape inherits from its ancestors and what it paints. A stroke paints unless it is
// none, transparent, fainter than kVisibleOpacity or of width 0; a fill the same way. A shape
// is drawn when its stroke or its fill paints. The walk leaves out a white (page-coloured) fill
// without a stroke as long as nothing has been drawn before it: on bare paper it is the page
// and leaves no line; over other shapes its edge shows.
struct SvgPaint {
  bool stroke = false;
  bool stroke_thin = false;  // stroke-width 0
  bool fill = true;
  bool fill_is_page = false;
  bool visible = true;
  // The element and everything under it paint nothing: display none or too faint.
  bool removed = false;
  double opacity = 1.0;  // the groups' and the element's opacity together
  double fill_opacity = 1.0;
  double stroke_opacity = 1.0;
  std::string_view fill_paint;  // as said, when it names a paint server ("url(#a)")
  std::string_view stroke_paint;
  bool strokes() const {
    return stroke && !stroke_thin && opacity * stroke_opacity >= kVisibleOpacity;
  }
  bool fills() const { return fill && opacity * fill_opacity >= kVisibleOpacity; }
  bool draws() const { return visible && !removed && (strokes() || fills()); }
};

// The element's paint from its declarations and its parent's paint.
SvgPaint paint_of(const StyleDeclarations& own, const SvgPaint& parent);

// The local part of an element or attribute name ("xlink:href" is "href").
std::string_view local_name(std::string_view name);
const std::string* attribute(const XmlElement& element, std::string_view name);

}  // namespace sorami
