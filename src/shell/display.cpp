#include "shell/display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "document/fixed_text.h"
#include "document/saturate.h"
#include "drawout/draw_out.h"
#include "drawout/replay_plan.h"
#include "geometry/canvas_layout.h"
#include "geometry/clip_side.h"
#include "geometry/status_places.h"
#include "raster/backdrop.h"
#include "raster/colours.h"
#include "raster/drawing_context.h"
#include "raster/lines.h"
#include "raster/pixel_rect.h"

namespace sorami {
namespace {

// Taking a layer's drawing back costs about as much per step as showing the backdrop over
// this many pixels.
constexpr std::int64_t kShowPerStep = 200;
// The rows a line of text may take (the fonts are 16 pixels high).
constexpr int kTextRows = 24;
// A vertex mark stands this far above its point.
constexpr int kVertexMarkRise = 3;

constexpr ShownText kDrawOutKeyText{"描き出しボタンは ", "Draw-out key: "};
constexpr ShownText kMonitorEndedText{"描画スレッドが破棄されました。再起動して下さい。",
                                      "The drawing thread is gone. Please restart."};
constexpr ShownText kPortraitHint{"Shift+PageUpで横画面に転送できます",
                                  "Shift+PageUp moves it to the landscape layout"};
constexpr ShownText kLandscapeHint{"描き出し中は上下で速度調整、Escキーでキャンセルできます",
                                   "While drawing out, Up/Down set the speed, Esc cancels"};
constexpr ShownText kRememberedPointerFormat{"記憶したマウス座標( %d , %d )",
                                             "Remembered pointer ( %d , %d )"};
constexpr ShownText kInterruptedFormat{"中断[%d] 再開は ", "Stopped at [%d], resume: "};
constexpr ShownText kPaceFormat{"wait %dms bunkai%d", "wait %dms split%d"};

// Stands for the name of a drawing never loaded or saved.
constexpr ShownText kUntitledName{"無題", "Untitled"};
// The columns the name may take before the draw-out key's line: an ASCII character is one, any
// other two, as the window's font draws them.
constexpr int kNameColumns = 20;

// The drawing's file name, cut with "~" where it would reach the next line, and " *" after it
// while it has changes that were not saved.
StatusText drawing_name_text(const SavedDrawing& saved, Language language) {
  const std::string name = file_part(saved);
  const std::string_view shown = name.empty() ? kUntitledName.in(language) : std::string_view(name);
  std::size_t end = 0;
  int columns = 0;
  while (end < shown.size()) {
    const auto lead = static_cast<unsigned char>(shown[end]);
    const int width = lead < 0x80 ? 1 : 2;
    if (columns + width > kNameColumns) break;
    columns += width;
    end += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  }
  StatusText text(shown.substr(0, std::min(end, shown.size())));
  if (end < shown.size()) text.append("~");
  if (saved.changed) text.append(" *");
  return text;
}

StatusText active_layer_text(const Document& document) {
  StatusText text;
  text.append_format("layer %d", document.active_layer + 1);
  return text;
}

StatusText visibility_text(const Document& document) {
  StatusText text("active ");
  for (int layer = 0; layer < kLayerCount; ++layer) {
    text.append_format(" %d%c ", layer + 1, document.layer_visible[layer] != 0 ? 'O' : 'X');
  }
  return text;
}

// The formats are the table's literals, each ending in its terminating zero.
StatusText remembered_pointer_text(Point remembered, Language language) {
  StatusText text;
  text.append_format(kRememberedPointerFormat.in(language).data(), remembered.x, remembered.y);
  return text;
}

StatusText draw_out_key_text(const KeyBindingTable& bindings, const KeyNames& key_names,
                             Language language) {
  StatusText text(kDrawOutKeyText.in(language));
  text.append(key_display_text(bindings, KeyFunction::DrawOut, key_names));
  return text;
}

StatusText interrupted_text(std::int32_t interrupted, const KeyBindingTable& bindings,
                            const KeyNames& key_names, Language language) {
  StatusText text;
  text.append_format(kInterruptedFormat.in(language).data(), interrupted);
  text.append(key_display_text(bindings, KeyFunction::ResumeDrawOut, key_names));
  return text;
}

StatusText pace_text(std::int32_t wait_ms, bool subdivide, Language language) {
  StatusText text;
  text.append_format(kPaceFormat.in(language).data(), wait_ms, subdivide ? 1 : 0);
  return text;
}

// One status line and where it stands; a line that is not shown this time keeps its place in
// the list, so that two repaints' lists compare place by place.
struct StatusLine {
  int x = 0;
  int y = 0;
  bool shown = false;
  StatusText text;
  // The box the text filled when last drawn; empty until then. Not part of what it shows.
  Rect box;
  friend bool operator==(const StatusLine& a, const StatusLine& b) {
    return a.x == b.x && a.y == b.y && a.shown == b.shown && a.text.view() == b.text.view();
  }
};

// The status lines in the order they are drawn (a later one's box may cover an earlier one's).
struct StatusLines {
  static constexpr int kCount = 12;
  std::array<StatusLine, kCount> lines{};
};

// The replay's steps of the document's visible layers come from `summary()`, asked only when the
// estimate shows, so that a repaint can count them from what it kept.
template <typename Summary>
StatusLines collect_status_lines(const DisplaySources& s, Summary&& summary) {
  const Document& document = s.document;
  const int h = s.settings.canvas_height;
  const Language language = s.settings.language;
  StatusLines lines;
  int next = 0;
  const auto add = [&lines, &next](Point at, bool shown, const StatusText& text) {
    StatusLine& line = lines.lines[static_cast<std::size_t>(next++)];
    line.x = at.x;
    line.y = at.y;
    line.shown = shown;
    if (shown) line.text = text;
  };

  add(place::kActiveLayer, true, active_layer_text(document));
  add(place::kVisibility, true, visibility_text(document));
  add(place::kRememberedPointer, true,
      remembered_pointer_text(s.draw_out.remembered_pointer.load(), language));
  add(place::kUndoStatus, true, undo_status_text(s.journal, language));
  add(place::kDrawOutKey, true, draw_out_key_text(s.key_bindings, s.key_names, language));

  // Shown for the seven modes only.
  const std::string_view mode = tool_mode_text(s.gesture.tool_mode).in(language);
  add(place::kToolMode, !mode.empty(), StatusText(mode));

  const std::int32_t interrupted = s.draw_out.interrupted_index.load();
  add(place::kInterrupted, interrupted != 0,
      interrupted != 0 ? interrupted_text(interrupted, s.key_bindings, s.key_names, language)
                       : StatusText());

  const std::int32_t wait_ms = s.settings.wait_ms.load();
  const bool subdivide = s.settings.subdivide.load();
  add(place::pace(h), true, pace_text(wait_ms, subdivide, language));

  add(place::monitor_ended(h), s.shell.monitor_ended.load(),
      StatusText(kMonitorEndedText.in(language)));

  const StatusText& note = s.shell.note;
  add(place::picture_note(h), !note.view().empty(), note);

  // The time the replay's title and panel will start from.
  add(place::estimate(h), !subdivide,
      subdivide
          ? StatusText()
          : estimate_status_text(plan_duration_ms(summary(), wait_ms, s.settings.frame_hold_ms)));

  // Shown once the drawing has a name or changes.
  const SavedDrawing& saved = s.saved_drawing;
  add(place::kDrawingName, !saved.name.empty() || saved.changed,
      drawing_name_text(saved, language));
  return lines;
}

// A position far off the surface stays far off, without overflowing the arithmetic around it.
int clamped_position(double value) {
  return std::clamp(saturate_to_int32(value), -kLineCoordinateLimit, kLineCoordinateLimit);
}

// A point's position adds a half before it is cut, as the replay's pointer positions do.
Point screen_position(const PointRecord& p, Vec2 offset) {
  return {round_half_up_to_int32(p.x + offset.x), round_half_up_to_int32(p.y + offset.y)};
}

// The point moved into the raster's coordinate range.
Point within_raster(Point p) {
  return {std::clamp(p.x, -kLineCoordinateLimit, kLineCoordinateLimit),
          std::clamp(p.y, -kLineCoordinateLimit, kLineCoordinateLimit)};
}

std::int64_t area(Rect r) {
  return r.empty() ? 0 : std::int64_t{r.right - r.left} * (r.bottom - r.top);
}

// The rectangles a repaint draws over again, beyond the steps that changed: what the tools
// drew since the last one, what the active layer's wiped steps covered and the bands of the
// texts and lines under the layers. A few, so a plain list.
class Window {
 public:
  void add(Rect rect) {
    if (rect.empty()) return;
    if (count_ == rects_.size()) {
      // Never reached with the rectangles a repaint adds; merging keeps it safe regardless.
      rects_[count_ - 1] = unite(rects_[count_ - 1], rect);
      return;
    }
    rects_[count_++] = rect;
  }
  // The same, but a rectangle that overlaps another and whose box with it is no larger than
  // the two together takes its place as that box, so that what the two share is drawn once.
  void add_joined(Rect rect) {
    if (rect.empty()) return;
    for (std::size_t i = 0; i < count_;) {
      if (sorami::overlap(rects_[i], rect) &&
          area(unite(rects_[i], rect)) <= area(rects_[i]) + area(rect)) {
        rect = unite(rect, rects_[i]);
        rects_[i] = rects_[--count_];
        i = 0;
      } else {
        ++i;
      }
    }
    add(rect);
  }
  bool overlaps(Rect rect) const {
    for (std::size_t i = 0; i < count_; ++i) {
      if (sorami::overlap(rects_[i], rect)) return true;
    }
    return false;
  }
  int count() const { return static_cast<int>(count_); }
  Rect at(int i) const { return rects_[static_cast<std::size_t>(i)]; }

 private:
  std::array<Rect, 32> rects_{};
  std::size_t count_ = 0;
};

// How a list is walked: from which point on every step is drawn, and where the earlier steps
// are drawn too (null: nowhere).
struct WalkPart {
  int from = 0;
  const Window* window = nullptr;
};

class Painter {
 public:
  Painter(Surface& surface, TextRenderer& text_renderer, const DisplaySources& sources,
          bool vertex_display)
      : dc_(surface),
        text_renderer_(text_renderer),
        s_(sources),
        w_(sources.settings.canvas_width),
        h_(sources.settings.canvas_height),
        vertex_display_(vertex_display) {
    // A repaint says itself what it changed, from the boxes of its steps and bands.
    dc_.note_writes(false);
  }

  // The shown lines that may reach into the clip, each noting the box it filled; a line that
  // knows its box from before reaches no farther.
  void status_texts(StatusLines& lines);
  // Everything under the layers, in its order: the status texts, the frame, the origin marker
  // and the centre cross.
  void under_layers(StatusLines& lines) {
    status_texts(lines);
    frame();
    origin_marker();
    centre_cross();
  }
  void frame();
  void origin_marker();
  void centre_cross();
  void other_layers();
  void active_layer(WalkPart part = {});
  // The steps of a list as the active layer drew them, shown as the backdrop shows them.
  void wipe(const PointList& list, Vec2 offset, bool marks, const Pen& pen, int from,
            const Backdrop& backdrop);

  // The walks go into the backdrop instead of the surface.
  void draw_into(Backdrop& backdrop) { dc_.draw_into(&backdrop); }
  // Everything drawn leaves the pixels outside the rectangle alone; a text that cannot reach
  // into it is not rendered at all.
  void clip_to(Rect rect) {
    clip_ = rect;
    dc_.clip_to(rect);
  }
  // The box of the steps walked from part.from on, with the pen's reach around them.
  Rect steps_box() const { return steps_box_; }

 private:
  // A text that cannot reach into the clip is not rendered.
  Rect text(int x, int y, std::string_view utf8) {
    if (!overlap(clip_, {x, y, kUnclipped.right, y + kTextRows})) return {};
    return dc_.draw_text(x, y, utf8, text_renderer_);
  }
  void walk(const PointList& list, Vec2 offset, bool marks, WalkPart part);
  void cut_line(Point from, Point to);

  DrawingContext dc_;  // the repaint's own, from the defaults: the thin black pen at (0, 0)
  TextRenderer& text_renderer_;
  const DisplaySources& s_;
  const int w_;
  const int h_;
  const bool vertex_display_;
  Rect clip_ = kUnclipped;
  Rect steps_box_;
};

void Painter::status_texts(StatusLines& lines) {
  for (StatusLine& line : lines.lines) {
    if (!line.shown || (!line.box.empty() && !overlap(clip_, line.box))) continue;
    const Rect box = text(line.x, line.y, line.text.view());
    if (!box.empty()) line.box = box;
  }
}

// The landscape frame's left, top and right edges, then the layout's own closing lines: in
// portrait the portrait frame's left, bottom and right edges (its top lies on the landscape
// frame's), with the landscape frame's bottom edge left out.
void Painter::frame() {
  const Rect landscape = canvas_layout(w_, h_, false).frame;
  dc_.move_to(landscape.left, landscape.bottom);
  dc_.line_to(landscape.left, landscape.top);
  dc_.line_to(landscape.right, landscape.top);
  dc_.line_to(landscape.right, landscape.bottom);
  if (s_.shell.portrait_mode) {
    text(place::layout_hint(w_).x, place::layout_hint(w_).y,
         kPortraitHint.in(s_.settings.language));
    const Rect portrait = canvas_layout(w_, h_, true).frame;
    dc_.move_to(portrait.left, portrait.top);
    dc_.line_to(portrait.left, portrait.bottom);
    dc_.line_to(portrait.right, portrait.bottom);
    dc_.line_to(portrait.right, portrait.top);
  } else {
    text(place::layout_hint(h_).x, place::layout_hint(h_).y,
         kLandscapeHint.in(s_.settings.language));
    dc_.move_to(landscape.right, landscape.bottom);
    dc_.line_to(landscape.left, landscape.bottom);
  }
}

// Shown whatever the active layer's visibility, but only while the work buffer has points.
void Painter::origin_marker() {
  if (s_.document.work_buffer.count < 1) return;
  const int ox = clamped_position(s_.document.origin_marker.x);
  const int oy = clamped_position(s_.document.origin_marker.y);
  dc_.rectangle(ox - kMarkerHalf, oy - kMarkerHalf, ox + kMarkerHalf, oy + kMarkerHalf);
}

// The landscape centre moved with the active layer; h is used in portrait too.
void Painter::centre_cross() {
  if (!vertex_display_) return;
  const Vec2 offset = s_.document.layer_offset[s_.document.active_layer];
  const Point centre = canvas_layout(w_, h_, false).centre;
  const int cx = clamped_position(centre.x + offset.x);
  const int cy = clamped_position(centre.y + offset.y);
  dc_.move_to(cx - kMarkerHalf, cy - kMarkerHalf);
  dc_.line_to(cx + kMarkerHalf, cy + kMarkerHalf);
  dc_.move_to(cx - kMarkerHalf, cy + kMarkerHalf);
  dc_.line_to(cx + kMarkerHalf, cy - kMarkerHalf);
}

// From the layer stores, which every commit keeps current for the layers not being edited.
void Painter::other_layers() {
  const Document& document = s_.document;
  dc_.select_pen(s_.pens.grey);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (layer == document.active_layer || document.layer_visible[layer] == 0) continue;
    const PointList& list = document.layer_store[layer];
    if (list.count > 0) walk(list, document.layer_offset[layer], false, {});
  }
}

// From the work buffer: the store may be out of date.
void Painter::active_layer(WalkPart part) {
  const Document& document = s_.document;
  dc_.select_pen(s_.pens.line);
  if (document.layer_visible[document.active_layer] == 0) return;
  walk(document.work_buffer, document.layer_offset[document.active_layer], vertex_display_, part);
}

void Painter::wipe(const PointList& list, Vec2 offset, bool marks, const Pen& pen, int from,
                   const Backdrop& backdrop) {
  dc_.select_pen(pen);
  dc_.show_backdrop(&backdrop);
  walk(list, offset, marks, {from, nullptr});
  dc_.show_backdrop(nullptr);
}

// As the replay has it: the line from a point to the next is drawn exactly when the point's pen
// is not 0 (values other than 0 and 1 come only from files), and a stroke's first point is
// drawn as a dot. Each stroke is so a polyline from its first down point through its down points
// to the point that closes it. A step before part.from is drawn only where it may reach into
// part.window.
void Painter::walk(const PointList& list, Vec2 offset, bool marks, WalkPart part) {
  const int reach = dc_.pen().width / 2 + kVertexMarkRise + 1;
  const bool thin = dc_.pen().width <= 1;
  ThinLines thin_lines = dc_.thin_lines();
  // The box of the ends of the steps walked from part.from on; the pen's reach is added at
  // the end.
  int left = kLineCoordinateLimit;
  int top = kLineCoordinateLimit;
  int right = -kLineCoordinateLimit;
  int bottom = -kLineCoordinateLimit;
  bool stroke = false;
  Point previous;
  Point previous_within;  // previous moved into the raster's range
  for (int i = 0; i < list.count; ++i) {
    const PointRecord& p = list.records[i];
    const Point s = screen_position(p, offset);
    // What the raster draws lies within its coordinate range, so the boxes are cut to it.
    const Point to = within_raster(s);
    const bool down = p.pen != 0;
    if (stroke || down) {
      // The step: a dot, or a line from the previous point.
      const Point from = stroke ? previous_within : to;
      bool draws = i >= part.from;
      if (draws) {
        left = std::min({left, from.x, to.x});
        top = std::min({top, from.y, to.y});
        right = std::max({right, from.x, to.x});
        bottom = std::max({bottom, from.y, to.y});
      } else if (part.window) {
        draws = part.window->overlaps(
            {std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach,
             std::max(from.x, to.x) + reach + 1, std::max(from.y, to.y) + reach + 1});
      }
      if (draws && stroke) {
        // A mark above the surface's top row would not show.
        if (down && marks && s.y >= kVertexMarkRise) {
          dc_.set_pixel(s.x, s.y - kVertexMarkRise, kBlack);
        }
        if (from == previous && to == s && thin) {
          thin_lines.draw(from, to);
        } else if (from == previous && to == s) {
          dc_.line(from, to);
        } else {
          cut_line(previous, s);
        }
      } else if (draws) {
        // Far off the surface the dot stays far off, and its corner arithmetic cannot overflow.
        dc_.rectangle(to.x, to.y, to.x + 1, to.y + 1);
      }
    }
    stroke = down;
    previous = s;
    previous_within = to;
  }
  if (left <= right) {
    steps_box_ =
        unite(steps_box_, {left - reach, top - reach, right + reach + 1, bottom + reach + 1});
  }
}

// The part of the line that lies within the raster's coordinate range, cut in floating point,
// so that a line to a point far off the surface keeps its direction across the canvas.
void Painter::cut_line(Point from, Point to) {
  const double limit = kLineCoordinateLimit;
  const double x = from.x;
  const double y = from.y;
  const double dx = static_cast<double>(to.x) - x;
  const double dy = static_cast<double>(to.y) - y;
  double t0 = 0.0;
  double t1 = 1.0;
  if (!clip_side(-dx, x + limit, t0, t1) || !clip_side(dx, limit - x, t0, t1) ||
      !clip_side(-dy, y + limit, t0, t1) || !clip_side(dy, limit - y, t0, t1)) {
    return;
  }
  // Ends within the range are kept exactly.
  const auto at = [&](double t) {
    if (t == 0.0) return from;
    if (t == 1.0) return to;
    return Point{static_cast<int>(std::lround(x + t * dx)),
                 static_cast<int>(std::lround(y + t * dy))};
  };
  const Point a = at(t0);
  const Point b = at(t1);
  dc_.line(a, b);
}

struct Layout {
  int w = 0;
  int h = 0;
  bool portrait = false;
  friend bool operator==(const Layout&, const Layout&) = default;
};

}  // namespace

// What the last repaint drew, kept for the next one.
struct DisplayCache {
  // The other visible layers in the grey pen over nothing, and what they were drawn from.
  Backdrop others;
  std::int32_t active_layer = 0;
  std::array<std::uint8_t, kLayerCount> visible{};
  std::array<Vec2, kLayerCount> offsets{};
  std::array<PointList, kLayerCount> lists{};  // the other layers' stores, as drawn
  // The replay's steps of each of those lists, counted when first asked for, with the options
  // they were counted for.
  std::array<std::optional<PlanSummary>, kLayerCount> summaries{};
  PlanOptions summary_options;
  Pen grey;
  Rect surface;  // its size
  int stride = 0;
  Layout layout;

  // The active layer as drawn.
  bool active_drawn = false;
  bool active_visible = false;
  Vec2 active_offset;
  bool marks = false;
  Pen line;
  Rect active_box;  // holds every step drawn since it was last drawn whole
  PointList active;

  // What lies under the layers.
  StatusLines texts;
  Rect marker;  // empty when not drawn
  Rect cross;
};

namespace {

// Byte for byte: the kept copy is a copy of the store, so an unchanged store compares equal,
// and a store rewritten with the same points can only look changed, which draws it again.
bool same_list(const PointList& a, const PointList& b) {
  return a.count == b.count &&
         std::memcmp(a.records.data(), b.records.data(),
                     static_cast<std::size_t>(std::max(a.count, 0)) * sizeof(PointRecord)) == 0;
}

// The first point from which the two lists differ: the steps before it are drawn alike.
int first_difference(const PointList& a, const PointList& b) {
  const int common = std::min(a.count, b.count);
  int i = 0;
  while (i < common && a.records[i] == b.records[i]) ++i;
  return i;
}

// The rectangles of everything drawn under the layers: the status texts' rows, the frame's
// lines, the origin marker and the centre cross, each reaching a little farther than it draws.
// Only there does the picture under the layers differ from the white background. Returns how
// many were added.
int under_layer_bands(Window& bands, const Layout& layout, const StatusLines& texts,
                      const DisplayCache& last, Rect marker, Rect cross, Rect surface) {
  const int sw = surface.right;
  const int sh = surface.bottom;
  const int before = bands.count();
  // The frame's edges run the surface's height or width, and the hint line stands below it.
  const Rect landscape = canvas_layout(layout.w, layout.h, false).frame;
  bands.add({0, 0, sw, landscape.top + 1});
  bands.add({landscape.left, 0, landscape.left + 1, sh});
  bands.add({landscape.right, 0, landscape.right + 1, sh});
  if (layout.portrait) {
    const Rect portrait = canvas_layout(layout.w, layout.h, true).frame;
    bands.add({portrait.left, 0, portrait.left + 1, sh});
    bands.add({portrait.right, 0, portrait.right + 1, sh});
    bands.add({0, portrait.bottom, sw, sh});
  } else {
    bands.add({0, landscape.bottom, sw, sh});
  }
  // A text that stands elsewhere (the monitor's, the picture note in portrait), now or last
  // time.
  for (std::size_t i = 0; i < texts.lines.size(); ++i) {
    const StatusLine& t = texts.lines[i];
    if (t.shown || last.texts.lines[i].shown) bands.add({0, t.y, sw, t.y + kTextRows});
  }
  bands.add(marker);
  bands.add(last.marker);
  bands.add(cross);
  bands.add(last.cross);
  return bands.count() - before;
}

// Whether the backdrop still shows the other layers as the document has them.
bool others_current(const DisplayCache& c, const Document& document, const Pen& grey, Rect surface,
                    int stride, const Layout& layout) {
  const int active = document.active_layer;
  bool current = c.others.valid() && c.active_layer == active && c.grey == grey &&
                 c.surface == surface && c.stride == stride && c.layout == layout;
  for (int l = 0; l < kLayerCount && current; ++l) {
    if (l == active) continue;
    const bool shown = document.layer_visible[l] != 0 && document.layer_store[l].count > 0;
    const bool was_shown = c.visible[l] != 0 && c.lists[l].count > 0;
    current = shown == was_shown && (!shown || (document.layer_offset[l] == c.offsets[l] &&
                                                same_list(document.layer_store[l], c.lists[l])));
  }
  return current;
}

// After the backdrop was drawn again: what it was drawn from is kept, and it is shown over the
// whole surface, so that everything under it is composed afresh and the active layer drawn
// over it.
void keep_others(DisplayCache& c, Surface& window, const Document& document, const Pen& grey,
                 Rect surface, const Layout& layout) {
  const int active = document.active_layer;
  c.active_layer = active;
  c.grey = grey;
  c.surface = surface;
  c.stride = window.stride();
  c.layout = layout;
  for (int l = 0; l < kLayerCount; ++l) {
    c.visible[l] = document.layer_visible[l];
    c.offsets[l] = document.layer_offset[l];
    c.lists[l].count = 0;
    if (l != active && document.layer_visible[l] != 0)
      copy_list(document.layer_store[l], c.lists[l]);
    c.summaries[l].reset();
  }
  c.others.show(window, surface);
  c.active_drawn = false;
  c.texts = {};
  c.marker = {};
  c.cross = {};
}

// The replay's steps of the document's visible layers, the other layers' from the lists kept,
// each counted once for the options in force.
PlanSummary kept_summary(DisplayCache& c, const Document& document, const PlanOptions& options) {
  if (!(c.summary_options == options)) {
    c.summaries = {};
    c.summary_options = options;
  }
  std::array<PlanSummary, kLayerCount> layers{};
  for (int l = 0; l < kLayerCount; ++l) {
    if (document.layer_visible[l] == 0) continue;
    if (l == document.active_layer) {
      layers[l] = summarize_layer(document.layer_store[l], options);
      continue;
    }
    if (!c.summaries[l]) c.summaries[l] = summarize_layer(c.lists[l], options);
    layers[l] = *c.summaries[l];
  }
  return join_layer_summaries(layers, options);
}

// Under a new backdrop everything under the layers is drawn again, each band once.
void compose_every_band(Surface& window, Painter& painter, DisplayCache& c, StatusLines& texts,
                        const Window& bands, int band_count, Window& redrawn) {
  for (int i = 0; i < band_count; ++i) {
    const Rect b = bands.at(i);
    window.fill_rect(b.left, b.top, b.right, b.bottom, kWhite);
    redrawn.add(b);
  }
  painter.under_layers(texts);
  for (int i = 0; i < band_count; ++i) c.others.lay_over(window, bands.at(i));
}

// What lies under the layers that changed since the last repaint: the texts' rows from where
// they start, the marker and the cross, where they are and where they were.
void add_changed_under_layers(Window& composed, StatusLines& texts, const DisplayCache& c,
                              Rect marker, Rect cross, Rect surface) {
  for (std::size_t i = 0; i < texts.lines.size(); ++i) {
    const StatusLine& now = texts.lines[i];
    const StatusLine& was = c.texts.lines[i];
    // A text draws nothing left of where it starts.
    if (now == was) continue;
    composed.add_joined({now.x, now.y, surface.right, now.y + kTextRows});
    if (was.x != now.x || was.y != now.y) {
      composed.add_joined({was.x, was.y, surface.right, was.y + kTextRows});
    }
  }
  if (marker != c.marker) {
    composed.add_joined(marker);
    composed.add_joined(c.marker);
  }
  if (cross != c.cross) {
    composed.add_joined(cross);
    composed.add_joined(c.cross);
  }
  // An unchanged text fills the box it filled last time.
  for (std::size_t i = 0; i < texts.lines.size(); ++i) {
    if (texts.lines[i] == c.texts.lines[i]) texts.lines[i].box = c.texts.lines[i].box;
  }
}

// Composed again: the bands of the texts and marks that changed, and each band's part within
// what the backdrop was shown over. Each is filled white, what lies under the layers drawn
// again clipped to it, so that only the texts that reach into it are rendered, and the other
// layers laid over it. Returns what changed under the layers, which changed on the window too.
Rect compose_changed_bands(Surface& window, Painter& painter, DisplayCache& c, StatusLines& texts,
                           Rect marker, Rect cross, Rect surface, const Window& bands,
                           int band_count, Window& redrawn) {
  Window composed;
  add_changed_under_layers(composed, texts, c, marker, cross, surface);
  Rect changed;
  for (int i = 0; i < composed.count(); ++i) changed = unite(changed, composed.at(i));
  const int shown_over = redrawn.count();
  for (int i = 0; i < band_count; ++i) {
    for (int j = 0; j < shown_over; ++j) composed.add_joined(intersect(bands.at(i), redrawn.at(j)));
  }
  for (int i = 0; i < composed.count(); ++i) {
    const Rect q = composed.at(i);
    window.fill_rect(q.left, q.top, q.right, q.bottom, kWhite);
    painter.clip_to(q);
    painter.under_layers(texts);
    c.others.lay_over(window, q);
    redrawn.add(q);
  }
  painter.clip_to(kUnclipped);
  return changed;
}

// The active layer as drawn this time, its steps from `from` on copied.
void keep_active(DisplayCache& c, const PointList& work, int from, bool visible, Vec2 offset,
                 bool marks, const Pen& line) {
  c.active_drawn = true;
  c.active_visible = visible;
  c.active_offset = offset;
  c.marks = marks;
  c.line = line;
  if (visible) {
    std::copy(work.records.begin() + from, work.records.begin() + work.count,
              c.active.records.begin() + from);
    c.active.count = work.count;
  } else {
    c.active.count = 0;
  }
}

}  // namespace

Display::Display(Surface& window_surface, TextRenderer& text_renderer,
                 const DisplaySources& sources)
    : surface_(window_surface),
      text_renderer_(text_renderer),
      sources_(sources),
      cache_(std::make_unique<DisplayCache>()) {}

Display::~Display() = default;

void Display::repaint() {
  draw(sources_.shell.vertex_display);
}

void Display::redraw_canvas() {
  draw(false);
}

void Display::show_undo_status() {
  DrawingContext context(surface_);
  context.draw_text(place::kUndoStatus.x, place::kUndoStatus.y,
                    undo_status_text(sources_.journal, sources_.settings.language).view(),
                    text_renderer_);
}

void Display::repaint_whole() {
  cache_->others.drop();
  cache_->active_drawn = false;
  const Rect earlier = surface_.take_unpresented();
  draw_whole(sources_.shell.vertex_display);
  surface_.take_unrepainted();
  surface_.add_unpresented(unite(earlier, surface_.take_unpresented()));
}

void Display::draw_whole(bool vertex_display) {
  // The platform's erase of the background.
  surface_.clear();
  Painter painter(surface_, text_renderer_, sources_, vertex_display);
  StatusLines texts = collect_status_lines(sources_, [&] {
    return document_plan_summary(sources_.document, plan_options(sources_.settings));
  });
  painter.under_layers(texts);
  painter.other_layers();
  painter.active_layer();
}

// The repaint drawn from what the last one kept. The pixels are those of draw_whole: every
// drawing step writes its pixels whatever lies under them, so a pixel shows the last step that
// covered it, and the picture is the active layer over the other layers over the texts and
// lines under them. The other layers are kept as a backdrop and drawn again only when they,
// their offsets or visibility, the active layer's number, the pen or the layout change.
// Otherwise only what changed is drawn over: the tools' drawing since the last repaint and the
// active layer's steps from its first changed point are taken back to the backdrop, the bands
// of texts and lines are composed again where they changed or were touched, and the active
// layer is drawn over it, its unchanged steps only where they reach into what was redrawn.
void Display::draw(bool vertex_display) {
  DisplayCache& c = *cache_;
  const Document& document = sources_.document;
  const Rect earlier = surface_.take_unpresented();
  const Rect unrepainted = surface_.take_unrepainted();
  const Rect surface{0, 0, surface_.width(), surface_.height()};
  const Layout layout{sources_.settings.canvas_width, sources_.settings.canvas_height,
                      sources_.shell.portrait_mode};
  const Pen& grey = sources_.pens.grey;
  const Pen& line = sources_.pens.line;

  const bool current = others_current(c, document, grey, surface, surface_.stride(), layout);
  if (!current) {
    c.others.begin(surface_);
    Painter others(surface_, text_renderer_, sources_, vertex_display);
    others.draw_into(c.others);
    others.other_layers();
    if (!c.others.valid()) {
      // More colours than the backdrop holds: drawn whole, nothing kept.
      c.active_drawn = false;
      draw_whole(vertex_display);
      finish(earlier, surface);
      return;
    }
    keep_others(c, surface_, document, grey, surface, layout);
  }

  StatusLines texts = collect_status_lines(
      sources_, [&] { return kept_summary(c, document, plan_options(sources_.settings)); });
  const Rect marker = marker_rect();
  const Rect cross = vertex_display ? cross_rect() : Rect{};
  const PointList& work = document.work_buffer;
  const bool visible = document.layer_visible[document.active_layer] != 0;
  const Vec2 offset = document.layer_offset[document.active_layer];
  const bool same_steps = c.active_drawn && c.active_visible == visible &&
                          c.active_offset == offset && c.marks == vertex_display && c.line == line;
  const int from = !c.active_drawn ? 0 : same_steps ? first_difference(c.active, work) : 0;

  // What changed on the window: what the tools drew, the active layer's steps from `from` as
  // they were and as they are, and the texts and marks under the layers that differ.
  Rect changed = current ? Rect{} : surface;
  changed = unite(changed, unrepainted);
  Window redrawn;
  redrawn.add(unrepainted);
  if (current) c.others.show(surface_, unrepainted);
  const Rect taken_back = take_back_active(from, surface);
  changed = unite(changed, taken_back);
  redrawn.add(taken_back);

  Window bands;
  const int band_count = under_layer_bands(bands, layout, texts, c, marker, cross, surface);
  Painter painter(surface_, text_renderer_, sources_, vertex_display);
  if (!current) {
    compose_every_band(surface_, painter, c, texts, bands, band_count, redrawn);
  } else {
    changed = unite(changed, compose_changed_bands(surface_, painter, c, texts, marker, cross,
                                                   surface, bands, band_count, redrawn));
  }
  painter.active_layer({from, &redrawn});
  changed = unite(changed, painter.steps_box());
  c.active_box = from == 0 ? painter.steps_box() : unite(c.active_box, painter.steps_box());

  keep_active(c, work, from, visible, offset, vertex_display, line);
  c.texts = texts;
  c.marker = marker;
  c.cross = cross;
  finish(earlier, changed);
}

// The active layer's steps from `from` taken back to the backdrop, or, when all of it goes and
// showing the backdrop over its box is quicker than walking it again, that box. Returns where.
Rect Display::take_back_active(int from, Rect surface) {
  DisplayCache& c = *cache_;
  if (!c.active_drawn || !c.active_visible) return {};
  if (from == 0 && area(intersect(c.active_box, surface)) < kShowPerStep * c.active.count) {
    const Rect box = intersect(c.active_box, surface);
    c.others.show(surface_, box);
    return box;
  }
  Painter wiping(surface_, text_renderer_, sources_, c.marks);
  wiping.wipe(c.active, c.active_offset, c.marks, c.line, from, c.others);
  return wiping.steps_box();
}

// What the window must be shown again: what was written earlier in this message and what the
// repaint changed. What the repaint wrote is no longer the tools' to be drawn over.
void Display::finish(Rect earlier, Rect changed) {
  surface_.take_unrepainted();
  surface_.take_unpresented();
  surface_.add_unpresented(unite(earlier, changed));
}

Rect Display::marker_rect() const {
  const Document& document = sources_.document;
  if (document.work_buffer.count < 1) return {};
  const int ox = clamped_position(document.origin_marker.x);
  const int oy = clamped_position(document.origin_marker.y);
  return {ox - kMarkerHalf, oy - kMarkerHalf, ox + kMarkerHalf, oy + kMarkerHalf};
}

Rect Display::cross_rect() const {
  const Document& document = sources_.document;
  const Vec2 offset = document.layer_offset[document.active_layer];
  const Point centre =
      canvas_layout(sources_.settings.canvas_width, sources_.settings.canvas_height, false).centre;
  const int cx = clamped_position(centre.x + offset.x);
  const int cy = clamped_position(centre.y + offset.y);
  return {cx - kMarkerHalf, cy - kMarkerHalf, cx + kMarkerHalf + 1, cy + kMarkerHalf + 1};
}

}  // namespace sorami
