#include "shell/display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "document/saturate.h"
#include "history/checkpoint_tail.h"
#include "raster/colours.h"
#include "raster/drawing_context.h"
#include "raster/lines.h"
#include "services/canvas_layout.h"
#include "services/fixed_text.h"

namespace sorami {
namespace {

// How far below the canvas the lower status line stands.
constexpr int kBelowCanvas = 75;
// The origin marker and the centre cross reach this far from their centre each way.
constexpr int kMarkerHalf = 8;
// A vertex mark stands this far above its point.
constexpr int kVertexMarkRise = 3;

constexpr std::string_view kDrawOutKeyText = "描き出しボタンは ";
constexpr std::string_view kMonitorEndedText = "描画スレッドが破棄されました。再起動して下さい。";
constexpr std::string_view kPortraitHint = "Shift+PageUpで横画面に転送できます";
constexpr std::string_view kLandscapeHint =
    "描き出し中は上下で速度調整、Escキーでキャンセルできます";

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

StatusText remembered_pointer_text(ScreenPoint remembered) {
  StatusText text;
  text.append_format("記憶したマウス座標( %d , %d )", remembered.x, remembered.y);
  return text;
}

StatusText draw_out_key_text(const KeyBindingTable& bindings) {
  StatusText text(kDrawOutKeyText);
  text.append(key_display_text(bindings, KeyFunction::DrawOut));
  return text;
}

StatusText interrupted_text(std::int32_t interrupted, const KeyBindingTable& bindings) {
  StatusText text;
  text.append_format("中断[%d] 再開は ", interrupted);
  text.append(key_display_text(bindings, KeyFunction::ResumeDrawOut));
  return text;
}

StatusText pace_text(std::int32_t wait_ms, bool subdivide) {
  StatusText text;
  text.append_format("wait %dms bunkai%d", wait_ms, subdivide ? 1 : 0);
  return text;
}

// A position far off the surface stays far off, without overflowing the arithmetic around it.
int clamped_position(double value) {
  return std::clamp(saturate_to_int32(value), -kLineCoordinateLimit, kLineCoordinateLimit);
}

// A point's position adds a half before it is cut, as the replay's pointer positions do.
ScreenPoint screen_position(const PointRecord& p, Vec2 offset) {
  return {round_half_up_to_int32(p.x + offset.x), round_half_up_to_int32(p.y + offset.y)};
}

// Clips the parameter range [t0, t1] of a line to one side: p t <= q.
bool clip_side(double p, double q, double& t0, double& t1) {
  if (p == 0) return q >= 0;
  const double r = q / p;
  if (p < 0) {
    t0 = std::max(t0, r);
  } else {
    t1 = std::min(t1, r);
  }
  return t0 <= t1;
}

class Painter {
 public:
  Painter(Surface& surface, TextRenderer& text_renderer, const DisplaySources& sources,
          bool vertex_display)
      : dc_(surface),
        text_renderer_(text_renderer),
        s_(sources),
        w_(sources.settings.canvas_width),
        h_(sources.settings.canvas_height),
        vertex_display_(vertex_display) {}

  void status_texts();
  void frame();
  void origin_marker();
  void centre_cross();
  void other_layers();
  void active_layer();

 private:
  void text(int x, int y, const StatusText& line) { text(x, y, line.view()); }
  void text(int x, int y, std::string_view utf8) { dc_.draw_text(x, y, utf8, text_renderer_); }
  void walk(const PointList& list, Vec2 offset, bool active);
  void line(ScreenPoint from, ScreenPoint to);

  DrawingContext dc_;  // the repaint's own, from the defaults: the thin black pen at (0, 0)
  TextRenderer& text_renderer_;
  const DisplaySources& s_;
  const int w_;
  const int h_;
  const bool vertex_display_;
};

void Painter::status_texts() {
  const Document& document = s_.document;
  text(8, 20, active_layer_text(document));
  text(96, 20, visibility_text(document));
  text(320, 20, remembered_pointer_text(s_.draw_out.remembered_pointer.load()));
  text(kUndoStatusX, kUndoStatusY, undo_status_text(s_.journal));
  text(200, 0, draw_out_key_text(s_.key_bindings));

  // Shown for the seven modes only.
  const std::string_view mode = tool_mode_text(s_.gesture.tool_mode);
  if (!mode.empty()) text(400, 0, mode);

  const std::int32_t interrupted = s_.draw_out.interrupted_index.load();
  if (interrupted != 0) text(450, 0, interrupted_text(interrupted, s_.key_bindings));

  const std::int32_t wait_ms = s_.settings.wait_ms.load();
  const bool subdivide = s_.settings.subdivide.load();
  text(0, h_ + kBelowCanvas, pace_text(wait_ms, subdivide));

  if (s_.shell.monitor_ended.load()) text(100, h_ / 2, kMonitorEndedText);

  if (!s_.shell.picture_note.view().empty()) text(0, h_ + kBelowCanvas - 20, s_.shell.picture_note);

  if (!subdivide)
    text(140, h_ + kBelowCanvas,
         document_estimate_text(document, wait_ms, s_.settings.frame_hold_ms));
}

// The landscape frame's left, top and right edges, then the layout's own closing lines: in
// portrait the portrait frame's left, bottom and right edges (its top lies on the landscape
// frame's), with the landscape frame's bottom edge left out.
void Painter::frame() {
  const CanvasRect landscape = canvas_layout(w_, h_, false).frame;
  dc_.move_to(landscape.left, landscape.bottom);
  dc_.line_to(landscape.left, landscape.top);
  dc_.line_to(landscape.right, landscape.top);
  dc_.line_to(landscape.right, landscape.bottom);
  if (s_.shell.portrait_mode) {
    text(430, w_ + kBelowCanvas, kPortraitHint);
    const CanvasRect portrait = canvas_layout(w_, h_, true).frame;
    dc_.move_to(portrait.left, portrait.top);
    dc_.line_to(portrait.left, portrait.bottom);
    dc_.line_to(portrait.right, portrait.bottom);
    dc_.line_to(portrait.right, portrait.top);
  } else {
    text(430, h_ + kBelowCanvas, kLandscapeHint);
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
  const ScreenPoint centre = canvas_layout(w_, h_, false).centre;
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
    if (list.count > 0) walk(list, document.layer_offset[layer], false);
  }
}

// From the work buffer: the store may be out of date.
void Painter::active_layer() {
  const Document& document = s_.document;
  dc_.select_pen(s_.pens.line);
  if (document.layer_visible[document.active_layer] == 0) return;
  walk(document.work_buffer, document.layer_offset[document.active_layer], true);
}

// As the replay has it: the line from a point to the next is drawn exactly when the point's pen
// is not 0 (values other than 0 and 1 come only from files), and a stroke's first point is
// drawn as a dot. Each stroke is so a polyline from its first down point through its down points
// to the point that closes it.
void Painter::walk(const PointList& list, Vec2 offset, bool active) {
  const bool marks = active && vertex_display_;
  bool stroke = false;
  ScreenPoint previous;
  for (int i = 0; i < list.count; ++i) {
    const PointRecord& p = list.records[i];
    const ScreenPoint s = screen_position(p, offset);
    const bool down = p.pen != 0;
    if (stroke) {
      // A mark above the surface's top row would not show.
      if (down && marks && s.y >= kVertexMarkRise) {
        dc_.set_pixel(s.x, s.y - kVertexMarkRise, kBlack);
      }
      line(previous, s);
    } else if (down) {
      // Far off the surface the dot stays far off, and its corner arithmetic cannot overflow.
      const int x = std::clamp(s.x, -kLineCoordinateLimit, kLineCoordinateLimit);
      const int y = std::clamp(s.y, -kLineCoordinateLimit, kLineCoordinateLimit);
      dc_.rectangle(x, y, x + 1, y + 1);
    }
    stroke = down;
    previous = s;
  }
}

// The part of the line that lies within the raster's coordinate range, cut in floating point,
// so that a line to a point far off the surface keeps its direction across the canvas.
void Painter::line(ScreenPoint from, ScreenPoint to) {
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
    return ScreenPoint{static_cast<int>(std::lround(x + t * dx)),
                       static_cast<int>(std::lround(y + t * dy))};
  };
  const ScreenPoint a = at(t0);
  const ScreenPoint b = at(t1);
  dc_.move_to(a.x, a.y);
  dc_.line_to(b.x, b.y);
}

}  // namespace

Display::Display(Surface& window_surface, TextRenderer& text_renderer,
                 const DisplaySources& sources)
    : surface_(window_surface), text_renderer_(text_renderer), sources_(sources) {}

void Display::repaint() {
  draw(sources_.shell.vertex_display);
}

void Display::redraw_canvas() {
  draw(false);
}

void Display::draw(bool vertex_display) {
  // The platform's erase of the background.
  surface_.clear();
  Painter painter(surface_, text_renderer_, sources_, vertex_display);
  painter.status_texts();
  painter.frame();
  painter.origin_marker();
  painter.centre_cross();
  painter.other_layers();
  painter.active_layer();
}

}  // namespace sorami
