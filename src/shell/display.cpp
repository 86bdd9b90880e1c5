#include "shell/display.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "document/saturate.h"
#include "drawout/frame_holds.h"
#include "history/checkpoint_tail.h"
#include "raster/colours.h"
#include "raster/drawing_context.h"
#include "raster/lines.h"

namespace sorami {
namespace {

// The key functions whose keys the status line names.
constexpr int kDrawOutKeyFunction = 0;
constexpr int kResumeKeyFunction = 32;

// The frame's margin, and how far below the canvas the lower status line stands.
constexpr int kMargin = 50;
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

// One status text, formatted into a fixed buffer; a text too long for it is cut.
struct TextLine {
  static constexpr int kCapacity = 256;
  std::array<char, kCapacity> chars{};
  std::size_t length = 0;

  // After an snprintf into chars.
  void took(int written) {
    length = static_cast<std::size_t>(std::clamp(written, 0, kCapacity - 1));
  }
  void append(std::string_view more) {
    const std::size_t n = std::min(more.size(), chars.size() - 1 - length);
    std::copy_n(more.data(), n, chars.data() + length);
    length += n;
  }
  std::string_view view() const { return {chars.data(), length}; }
};

// A position far off the surface stays far off, without overflowing the arithmetic around it.
int clamped_position(double value) {
  return std::clamp(saturate_to_int32(value), -kLineCoordinateLimit, kLineCoordinateLimit);
}

// A point's position adds a half before it is cut; kept within the range where the raster's
// drawing is exact, which changes nothing that can be seen.
int screen_position(double value) {
  return std::clamp(round_half_up_to_int32(value), -kLineCoordinateLimit, kLineCoordinateLimit);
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
  void text(int x, int y, const TextLine& line) {
    dc_.draw_text(x, y, line.view(), text_renderer_);
  }
  void text(int x, int y, std::string_view utf8) { dc_.draw_text(x, y, utf8, text_renderer_); }
  void walk(const PointList& list, Vec2 offset, bool active);

  DrawingContext dc_;  // the repaint's own, from the defaults: the thin black pen at (0, 0)
  TextRenderer& text_renderer_;
  const DisplaySources& s_;
  const int w_;
  const int h_;
  const bool vertex_display_;
};

void Painter::status_texts() {
  const Document& document = s_.document;
  TextLine line;
  line.took(
      std::snprintf(line.chars.data(), line.chars.size(), "layer %d", document.active_layer + 1));
  text(8, 20, line);

  line = {};
  line.append("active ");
  for (int layer = 0; layer < kLayerCount; ++layer) {
    std::array<char, 16> part{};
    const int n = std::snprintf(part.data(), part.size(), " %d%c ", layer + 1,
                                document.layer_visible[layer] != 0 ? 'O' : 'X');
    line.append({part.data(), static_cast<std::size_t>(std::max(n, 0))});
  }
  text(96, 20, line);

  const ScreenPoint remembered = s_.draw_out.remembered_pointer.load();
  line = {};
  line.took(std::snprintf(line.chars.data(), line.chars.size(), "記憶したマウス座標( %d , %d )",
                          remembered.x, remembered.y));
  text(320, 20, line);

  text(kUndoStatusX, kUndoStatusY, undo_status_text(s_.journal).view());

  line = {};
  line.append(kDrawOutKeyText);
  line.append(key_display_text(s_.key_bindings, kDrawOutKeyFunction));
  text(200, 0, line);

  // Shown for the seven modes only.
  const std::string_view mode = tool_mode_text(s_.gesture.tool_mode);
  if (!mode.empty()) text(400, 0, mode);

  const std::int32_t interrupted = s_.draw_out.interrupted_index.load();
  if (interrupted != 0) {
    line = {};
    line.took(std::snprintf(line.chars.data(), line.chars.size(), "中断[%d] 再開は ", interrupted));
    line.append(key_display_text(s_.key_bindings, kResumeKeyFunction));
    text(450, 0, line);
  }

  const std::int32_t wait_ms = s_.settings.wait_ms.load();
  const bool subdivide = s_.settings.subdivide.load();
  line = {};
  line.took(std::snprintf(line.chars.data(), line.chars.size(), "wait %dms bunkai%d", wait_ms,
                          subdivide ? 1 : 0));
  text(0, h_ + kBelowCanvas, line);

  if (s_.shell.monitor_ended.load()) text(100, h_ / 2, kMonitorEndedText);

  if (!subdivide) {
    line = {};
    line.took(std::snprintf(
        line.chars.data(), line.chars.size(), "About %dsec",
        duration_estimate_sec(total_points(document), wait_ms,
                              frame_hold_extra_ms(count_document_holds(document), wait_ms,
                                                  s_.settings.frame_hold_ms))));
    text(140, h_ + kBelowCanvas, line);
  }
}

// The landscape frame's left, top and right edges, then the layout's own closing lines. In
// portrait the frame is h wide and w high, centred under the landscape frame's top edge, and
// the landscape frame's bottom edge is left out.
void Painter::frame() {
  dc_.move_to(kMargin, h_ + kMargin);
  dc_.line_to(kMargin, kMargin);
  dc_.line_to(w_ + kMargin, kMargin);
  dc_.line_to(w_ + kMargin, h_ + kMargin);
  if (s_.shell.portrait_mode) {
    text(430, w_ + kBelowCanvas, kPortraitHint);
    const int left = (w_ - h_) / 2 + kMargin;
    const int right = (w_ + h_) / 2 + kMargin;
    dc_.move_to(left, kMargin);
    dc_.line_to(left, w_ + kMargin);
    dc_.line_to(right, w_ + kMargin);
    dc_.line_to(right, kMargin);
  } else {
    text(430, h_ + kBelowCanvas, kLandscapeHint);
    dc_.move_to(w_ + kMargin, h_ + kMargin);
    dc_.line_to(kMargin, h_ + kMargin);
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
  const int cx = clamped_position(w_ / 2 + kMargin + offset.x);
  const int cy = clamped_position(h_ / 2 + kMargin + offset.y);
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

// Each stroke is a polyline from its first down point through its down points to the point
// that closes it; a stroke's first point is drawn as a dot. Pen values other than 0 and 1
// (possible only from a file) differ by layer: in the active layer the stroke state after a
// point is simply whether its pen is non-zero, so such a point continues the stroke; in the
// other layers every pen but 1 ends it.
void Painter::walk(const PointList& list, Vec2 offset, bool active) {
  const bool marks = active && vertex_display_;
  bool stroke = false;
  for (int i = 0; i < list.count; ++i) {
    const PointRecord& p = list.records[i];
    const int sx = screen_position(p.x + offset.x);
    const int sy = screen_position(p.y + offset.y);
    if (p.pen == 1) {
      if (!stroke) {
        dc_.rectangle(sx, sy, sx + 1, sy + 1);
        dc_.move_to(sx, sy);
      } else {
        // A mark above the surface's top row would not show.
        if (marks && sy >= kVertexMarkRise) dc_.set_pixel(sx, sy - kVertexMarkRise, kBlack);
        dc_.line_to(sx, sy);
      }
      stroke = true;
    } else if (stroke) {
      dc_.line_to(sx, sy);
      stroke = false;
    }
    if (active) stroke = p.pen != 0;
  }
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
