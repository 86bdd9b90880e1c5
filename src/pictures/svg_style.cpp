/*
 * Works out how an element is painted. A StyleSheet parses the text of the document's style
 * elements into rules and sorts them from weak to strong. For one element, declarations() lists
 * painting properties from the weakest source to the strongest, and StyleDeclarations::get
 * searches that list from its end, so the order of appending decides which value wins. paint_of
 * then lays the winners over the parent's paint, which means a parent has to be worked out before
 * its children.
 */
#include "pictures/svg_style.h"

#include <algorithm>
#include <cctype>

#include "pictures/svg_numbers.h"

namespace sorami {
namespace {

// Names outside this list are dropped before they are stored, so a property that get() is to find
// must stand here too.
constexpr std::string_view kPaintProperties[] = {
    "display",    "visibility",     "opacity",      "fill",   "fill-opacity",
    "stroke",     "stroke-opacity", "stroke-width", "filter", "stop-opacity",
    "stop-color", "clip-path",      "clip-rule"};

bool is_paint_property(std::string_view name) {
  return std::find(std::begin(kPaintProperties), std::end(kPaintProperties), name) !=
         std::end(kPaintProperties);
}

// The casts matter: isspace is undefined for a negative char, which a byte of UTF-8 text can be.
// Blank text gives an empty view.
std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// "name: value; name: value", each pair handed over trimmed and without "!important".
template <typename Each>
void for_each_declaration(std::string_view text, Each&& each) {
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    const std::string_view one = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::size_t colon = one.find(':');
    // Skips pieces that are no declaration, such as the blank one after a last semicolon.
    if (colon == std::string_view::npos) continue;
    std::string_view value = trim(one.substr(colon + 1));
    // The second trim takes the blank left before the mark: "red !important" is cut to "red " and
    // then to "red".
    if (const std::size_t bang = value.find('!'); bang != std::string_view::npos)
      value = trim(value.substr(0, bang));
    const std::string_view name = trim(one.substr(0, colon));
    if (is_paint_property(name)) each(name, value);
  }
}

// Bytes from 0x80 up belong to UTF-8 sequences, so names outside ASCII pass whole. Blanks, '>',
// ':', '[' and '.' fail, which is how parse() turns away selectors that are more than one simple
// name.
bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::string without_comments(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t open = text.find("/*");
    out += text.substr(0, open);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find("*/", open + 2);
    if (close == std::string_view::npos) break;
    text = text.substr(close + 2);
  }
  return out;
}

// Compares whole words of the class attribute: "big" matches "big red" but not "bigger". The name
// must not be empty, or an attribute of blanks would match; parse() refuses empty names.
bool has_class(const XmlElement& element, std::string_view name) {
  const std::string* classes = attribute(element, "class");
  if (!classes) return false;
  std::string_view rest = *classes;
  while (!rest.empty()) {
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    if (rest.substr(0, end) == name) return true;
    rest = rest.substr(end);
  }
  return false;
}

// Blanks and case are taken out first, so "RGB(255, 255, 255)" matches as well. Other spellings of
// white count as ordinary colours.
bool is_page_colour(std::string_view value) {
  std::string lower(value);
  lower.erase(std::remove_if(lower.begin(), lower.end(),
                             [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
              lower.end());
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return lower == "white" || lower == "#fff" || lower == "#ffffff" || lower == "#ffff" ||
         lower == "#ffffffff" || lower == "rgb(255,255,255)" || lower == "rgb(100%,100%,100%)";
}

// Whatever is not ruled out here counts as painting, a "url(#a)" reference included; its target is
// not looked up.
bool paints(std::string_view value) {
  return !value.starts_with("none") && value != "transparent";
}

// A percentage is a share of one, so "50%" gives 0.5. Text that is no number gives nothing, which
// callers must tell apart from zero.
std::optional<double> number_of(std::string_view value) {
  if (value.ends_with('%')) {
    const auto n = NumberScanner(value.substr(0, value.size() - 1)).number();
    if (n) return *n / 100.0;
    return std::nullopt;
  }
  return parse_length(value, 0.0);
}

}  // namespace

std::string_view local_name(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first attribute whose local part matches wins, whatever its prefix. The pointer leads into
// the element and lives no longer than its attributes do.
const std::string* attribute(const XmlElement& element, std::string_view name) {
  for (const XmlAttribute& a : element.attributes) {
    if (local_name(a.name) == name) return &a.value;
  }
  return nullptr;
}

std::optional<std::string_view> StyleDeclarations::get(std::string_view name) const {
  // The last one said is the strongest.
  const auto found = std::find_if(values.rbegin(), values.rend(),
                                  [name](const auto& value) { return value.first == name; });
  if (found == values.rend()) return std::nullopt;
  return found->second;
}

StyleSheet::StyleSheet(const std::vector<XmlElement>& elements) {
  for (const XmlElement& element : elements) {
    if (local_name(element.name) == "style" && !element.text.empty()) parse(element.text);
  }
  // Weaker rules first, so that later ones override them; equal ones keep document order.
  std::stable_sort(rules_.begin(), rules_.end(),
                   [](const Rule& a, const Rule& b) { return a.specificity < b.specificity; });
}

void StyleSheet::parse(std::string_view sheet) {
  // The views below look into this local string, so a rule has to copy its name and values into
  // strings of its own before the function returns.
  const std::string text = without_comments(sheet);
  std::string_view rest = text;
  while (true) {
    const std::size_t open = rest.find('{');
    if (open == std::string_view::npos) return;
    const std::string_view selectors = trim(rest.substr(0, open));
    // A block may hold blocks (@media): the whole of it is left out.
    std::size_t close = open + 1;
    int depth = 1;
    // Ends one past the brace that brings the depth back to 0. In "a{b}" open is 1 and close
    // becomes 4, so the body has 4 - 1 - 2 = 1 character, "b".
    for (; close < rest.size() && depth > 0; ++close) {
      if (rest[close] == '{') ++depth;
      if (rest[close] == '}') --depth;
    }
    const std::string_view body = rest.substr(open + 1, close - open - 2);
    rest = rest.substr(std::min(close, rest.size()));
    if (selectors.starts_with('@') || body.find('{') != std::string_view::npos) continue;
    std::vector<std::pair<std::string, std::string>> values;
    for_each_declaration(body, [&](std::string_view name, std::string_view value) {
      values.emplace_back(name, value);
    });
    if (values.empty()) continue;
    // Each selector of a list becomes a rule of its own with a copy of the values, because "rect,
    // #a" holds two different strengths that must sort apart.
    std::string_view list = selectors;
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      const std::string_view one = trim(list.substr(0, comma));
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
      Rule rule;
      std::string_view name = one;
      if (one == "*") {
        rule.specificity = 0;
      } else if (one.starts_with('.')) {
        rule.specificity = 2;
        name.remove_prefix(1);
      } else if (one.starts_with('#')) {
        rule.specificity = 3;
        name.remove_prefix(1);
      } else {
        rule.specificity = 1;
      }
      // Only "*" goes without a name check. "g rect" fails at its blank and a lone "." at its
      // empty name; the other selectors of the list still count.
      if (rule.specificity > 0 &&
          (name.empty() || !std::all_of(name.begin(), name.end(), is_name_char)))
        continue;
      rule.name = name;
      rule.values = values;
      rules_.push_back(std::move(rule));
    }
  }
}

// The specificity doubles as the kind of selector, so the cases must agree with the numbers given
// out in parse().
bool StyleSheet::selects(const Rule& rule, const XmlElement& element) const {
  switch (rule.specificity) {
    case 0:
      return true;
    case 1:
      return local_name(element.name) == rule.name;
    case 2:
      return has_class(element, rule.name);
    default: {
      const std::string* id = attribute(element, "id");
      return id && *id == rule.name;
    }
  }
}

// With fill="red" on a rect, a sheet rule "rect {fill: blue}" and style="fill: none", the list
// holds red, blue, none, and get("fill") returns none.
StyleDeclarations StyleSheet::declarations(const XmlElement& element) const {
  StyleDeclarations out;
  for (const XmlAttribute& a : element.attributes) {
    const std::string_view name = local_name(a.name);
    if (is_paint_property(name)) out.values.emplace_back(name, trim(a.value));
  }
  for (const Rule& rule : rules_) {
    if (!selects(rule, element)) continue;
    for (const auto& [name, value] : rule.values) out.values.emplace_back(name, value);
  }
  if (const std::string* style = attribute(element, "style")) {
    for_each_declaration(*style, [&](std::string_view name, std::string_view value) {
      out.values.emplace_back(name, value);
    });
  }
  return out;
}

// Starts from a copy of the parent's paint, so whatever the element leaves unsaid, or says badly,
// is inherited.
SvgPaint paint_of(const StyleDeclarations& own, const SvgPaint& parent) {
  SvgPaint paint = parent;
  // Not inherited: a child of a display none element would come out as not removed, so the caller
  // has to stop at a removed element instead of going on to its children.
  paint.removed = false;
  const auto given = [&](std::string_view name) {
    const auto value = own.get(name);
    return value && *value != "inherit" ? value : std::nullopt;
  };
  const auto share = [&](std::string_view name) {
    const auto value = given(name);
    const auto n = value ? number_of(*value) : std::nullopt;
    return n ? std::clamp(*n, 0.0, 1.0) : std::optional<double>();
  };
  if (const auto display = given("display"); display && *display == "none") paint.removed = true;
  // A group's opacity fades all it holds.
  if (const auto opacity = share("opacity")) paint.opacity *= *opacity;
  // Factors are held to 0..1, so the product can only shrink on the way down and nothing below can
  // become visible again. Two nested opacities of 0.3 give 0.09, under the limit of 0.1.
  if (paint.opacity < kVisibleOpacity) paint.removed = true;
  // Unlike removal, this can be undone further down: a child that says "visible" shows inside a
  // hidden group.
  if (const auto visibility = given("visibility"))
    paint.visible = *visibility != "hidden" && *visibility != "collapse";
  // The three fields change together, so that a plain colour also clears a paint server inherited
  // from the parent.
  if (const auto fill = given("fill")) {
    paint.fill = paints(*fill);
    paint.fill_is_page = is_page_colour(*fill);
    paint.fill_paint = fill->starts_with("url(") ? *fill : std::string_view();
  }
  if (const auto stroke = given("stroke")) {
    paint.stroke = paints(*stroke);
    paint.stroke_paint = stroke->starts_with("url(") ? *stroke : std::string_view();
  }
  // Replaces the inherited value, where opacity above multiplies it.
  if (const auto n = share("fill-opacity")) paint.fill_opacity = *n;
  if (const auto n = share("stroke-opacity")) paint.stroke_opacity = *n;
  // Only whether the width is above zero matters here. A width that cannot be read counts as one
  // that paints.
  if (const auto width = given("stroke-width")) {
    const auto n = number_of(*width);
    paint.stroke_thin = n && *n <= 0.0;
  }
  return paint;
}

}  // namespace sorami
