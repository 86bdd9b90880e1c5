/*
 * Turns button-down, pointer-move and button-up messages into strokes, erasures, shapes, fills and
 * layer moves. The three entry functions near the end store the pointer in layer coordinates in
 * the shared GestureState, then switch on the tool mode to a handler. Handlers draw quick feedback
 * straight into the window and pass the lasting geometry on in their own way: pen points go
 * through the recorder into the work buffer, shapes through the generators. What the press stores
 * steers the moves and the release after it, so messages must arrive in that order. While the
 * active layer is hidden, no handler runs.
 */
#include "tools/mouse_tools.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "document/saturate.h"
#include "drawout/draw_out.h"
#include "geometry/status_places.h"
#include "platform/platform.h"
#include "tools/eraser.h"
#include "tools/hatch_fill.h"
#include "tools/shapes.h"

namespace sorami {
namespace {

// A picture move follows the pointer at most this often.
constexpr std::uint32_t kMoveUpdateIntervalMs = 200;
// The hatch fill's jitter amplitude with Shift held.
constexpr int kRandomFillJitter = 2;
// The origin marker is a square this far around the click each way.
// A vertex mark stands this far above its point.
constexpr int kVertexMarkRise = 3;

// A mouse message allocates nothing: its feedback is a fixed text.
StatusText stroke_count_text(std::int32_t count) {
  StatusText text;
  text.append_format("%d/%d", count, kPointCapacity);
  return text;
}

bool active_layer_visible(const Document& document) {
  return document.layer_visible[document.active_layer] != 0;
}

Vec2 active_offset(const Document& document) {
  return document.layer_offset[document.active_layer];
}

// Runs before the mode switch in each entry function, so layer_point() gives the position of the
// message being handled. With x = 120 and a layer offset of 10.5 it keeps 109.5, which
// layer_point() cuts to 109.
void track_layer_position(ToolContext& tools, int x, int y) {
  const Vec2 offset = active_offset(tools.document);
  tools.gesture.pointer_layer_pos = {x - offset.x, y - offset.y};
}

// lx, ly: the last mouse message in layer coordinates, cut toward zero.
Point layer_point(const GestureState& gesture) {
  return {saturate_to_int32(gesture.pointer_layer_pos.x),
          saturate_to_int32(gesture.pointer_layer_pos.y)};
}

bool shift_held(ToolContext& tools) {
  return tools.services.platform.key_down_at_message(vk::kShift);
}

bool ctrl_held(ToolContext& tools) {
  return tools.services.platform.key_down_now(vk::kControl);
}

void erase(ToolContext& tools, Point at) {
  erase_at(tools.document.work_buffer, tools.geometry, tools.services, at.x, at.y);
}

// The result tells whether the point was stored. The freehand pen draws its feedback only on true;
// the polyline ignores it.
bool record(ToolContext& tools, Point at, std::uint8_t pen) {
  return record_point(tools.document, tools.recorder, tools.services.record_rule(), at.x, at.y,
                      pen);
}

void draw_status(ToolContext& tools, Point at, const StatusText& text) {
  tools.drawing.draw_text(at.x, at.y, text.view(), tools.services.platform.text_renderer());
}

// The radius of a circle drawn from its centre: the squares are summed in 32 bits, as the
// pointer's coordinates are 16-bit; a sum that wraps negative gives radius 0.
int circle_radius(Point start, int x, int y) {
  // Widened before subtracting, so the differences cannot overflow; only the sum is narrowed. From
  // (100, 100) to (103, 104) the differences are -3 and -4, the sum 25 and the radius 5.
  const std::int64_t dx = std::int64_t{start.x} - x;
  const std::int64_t dy = std::int64_t{start.y} - y;
  const auto sum = static_cast<std::int32_t>(dx * dx + dy * dy);
  return saturate_to_int32(std::sqrt(static_cast<double>(sum)));
}

// Line mode -------------------------------------------------------------------------------------

void place_origin_marker(ToolContext& tools, int x, int y) {
  Document& document = tools.document;
  // Kept in window coordinates, unlike the recorded points, which have the layer's offset taken
  // off.
  document.origin_marker = {static_cast<double>(x), static_cast<double>(y)};
  tools.drawing.select_pen(tools.pens.thin);
  tools.drawing.rectangle(x - kMarkerHalf, y - kMarkerHalf, x + kMarkerHalf, y + kMarkerHalf);
  // The marker needed the thin pen; the line pen must be back before the caller draws the stroke's
  // feedback.
  tools.drawing.select_pen(tools.pens.line);
  document.origin_placed = true;
}

// A Ctrl click: the first places the polyline's first vertex, every further one draws the
// segment from the previous vertex as a stroke of its own and starts the next one.
void add_polyline_vertex(ToolContext& tools, int x, int y, Point at) {
  // Clicks A, B, C record a pen-down at A, then the line A-B and a pen-down at B, then the line
  // B-C and a pen-down at C. Feedback uses the window position x, y, while polyline_last and the
  // recorded points are in layer coordinates.
  GestureState& gesture = tools.gesture;
  if (gesture.polyline_count == 0) {
    tools.drawing.set_pixel(x, y, kBlack);
    tools.drawing.move_to(x, y);
    record(tools, at, kPenDown);
  } else {
    tools.drawing.line_to(x, y);
    generate_line(tools.document, tools.recorder, tools.services, gesture.polyline_last.x,
                  gesture.polyline_last.y, at.x, at.y, false);
    // Switched on again so that the next segment's pen-down does not depend on the state
    // generate_line leaves the recorder in.
    tools.recorder.recorder_enabled = true;
    record(tools, at, kPenDown);
  }
  gesture.polyline_last = at;
  ++gesture.polyline_count;
}

void line_button_down(ToolContext& tools, int x, int y) {
  GestureState& gesture = tools.gesture;
  tools.recorder.last_record_time = tools.services.platform.tick_count();
  if (shift_held(tools)) gesture.eraser_stroke = true;
  // Starts a polyline only when none is under way, so further Ctrl clicks add vertices to the same
  // one. The button-up does not clear polyline_active, which is what lets the polyline outlast a
  // single click.
  if (ctrl_held(tools) && !gesture.polyline_active) {
    gesture.polyline_active = true;
    gesture.polyline_count = 0;
  }
  const Point at = layer_point(gesture);
  // Shift wins over Ctrl: the eraser branch returns before a vertex or a pen-down is recorded. It
  // erases at the press itself, so a click without any movement cuts too.
  if (gesture.eraser_stroke) {
    erase(tools, at);
    gesture.stroke_active = true;
    return;
  }
  // The line pen stays selected from here on.
  tools.drawing.select_pen(tools.pens.line);
  if (!tools.document.origin_placed) place_origin_marker(tools, x, y);
  tools.recorder.recorder_enabled = true;
  gesture.stroke_active = true;
  if (gesture.polyline_active) {
    add_polyline_vertex(tools, x, y, at);
  } else if (record(tools, at, kPenDown)) {
    tools.drawing.set_pixel(x, y, kBlack);
    tools.drawing.move_to(x, y);
  }
}

void line_pointer_move(ToolContext& tools, int x, int y) {
  GestureState& gesture = tools.gesture;
  tools.recorder.pointer_event_time = tools.services.platform.tick_count();
  // A polyline takes its vertices from clicks alone, so moves between them record and draw
  // nothing.
  if (!gesture.stroke_active || gesture.polyline_active) return;
  if (gesture.eraser_stroke) {
    erase(tools, layer_point(gesture));
    return;
  }
  // Ink only for a stored point, so the feedback shows what the recorder kept.
  if (record(tools, layer_point(gesture), kPenDown)) {
    if (tools.services.state.vertex_display)
      tools.drawing.set_pixel(x, y - kVertexMarkRise, kBlack);
    tools.drawing.line_to(x, y);
  }
}

void line_button_up(ToolContext& tools, int x, int y) {
  GestureState& gesture = tools.gesture;
  Document& document = tools.document;
  // The count before the closing pen-up.
  draw_status(tools, place::kStrokeCount, stroke_count_text(document.work_buffer.count));
  tools.services.request_checkpoint();
  // Only a freehand stroke is closed with a pen-up here. The eraser has recorded no points of its
  // own, and a polyline stays open for its next click.
  if (!gesture.eraser_stroke && !gesture.polyline_active &&
      record(tools, layer_point(gesture), kPenUp)) {
    tools.drawing.line_to(x, y);
  }
  gesture.stroke_active = false;
  const Settings& settings = tools.services.settings;
  // With subdivide on, the commit and the new estimate are both left out and the points stay in
  // the work buffer.
  if (!settings.subdivide) {
    commit_work_buffer(document, document.active_layer);
    draw_status(tools, place::estimate(settings.canvas_height),
                document_estimate_text(document, settings));
  }
}

// Fill mode -------------------------------------------------------------------------------------

void fill_button_down(ToolContext& tools, int x, int y) {
  Services& services = tools.services;
  services.beep();
  const int jitter = shift_held(tools) ? kRandomFillJitter : 0;
  services.request_checkpoint();
  // Vertex marks are black pixels and would act as borders for the flood, which spreads over white
  // only. The flag is therefore off while hatch_fill redraws and scans, and is put back
  // afterwards, also when hatch_fill returns early for a click outside the frame.
  const bool vertex_display = services.state.vertex_display;
  services.state.vertex_display = false;
  services.request_repaint();
  hatch_fill(tools, x, y, services.settings.hatch_divisor, jitter);
  services.state.vertex_display = vertex_display;
  // hatch_fill only appends to the work buffer; this puts the strokes into the active layer before
  // the final repaint is requested.
  commit_work_buffer(tools.document, tools.document.active_layer);
  services.request_repaint();
}

// Box, Circle and VerticalHorizontal modes
// ----------------------------------------------------------

bool shape_feedback_wanted(const GestureState& gesture) {
  // A release outside the window sets gesture_cancelled, which stops the feedback until the next
  // press clears it.
  return gesture.button_held && !gesture.gesture_cancelled;
}

void box_pointer_move(ToolContext& tools, int x, int y) {
  const Point s = tools.gesture.gesture_start;
  // The rectangles pile up; the repaint at the end removes them.
  if (shape_feedback_wanted(tools.gesture)) tools.drawing.rectangle(s.x, s.y, x, y);
}

void box_button_up(ToolContext& tools, int x, int y) {
  if (tools.gesture.gesture_cancelled) return;
  const Point s = tools.gesture.gesture_start;
  // The corners go in as window positions, whereas generate_line is given layer coordinates.
  generate_box(tools.document, tools.recorder, tools.services, s.x, s.y, x, y);
  tools.services.request_repaint();
}

void circle_pointer_move(ToolContext& tools, int x, int y) {
  if (!shape_feedback_wanted(tools.gesture)) return;
  const Point s = tools.gesture.gesture_start;
  // Shift is asked again at each move and at the release, so the shape can change during the drag
  // and the release decides. With Shift, the press and the pointer are opposite corners of the
  // ellipse's box; without it, the press is the centre.
  if (shift_held(tools)) {
    tools.drawing.ellipse(s.x, s.y, x, y);
  } else {
    const int r = circle_radius(s, x, y);
    tools.drawing.ellipse(s.x - r, s.y - r, s.x + r, s.y + r);
  }
}

void circle_button_up(ToolContext& tools, int x, int y) {
  const Point s = tools.gesture.gesture_start;
  if (!tools.gesture.gesture_cancelled) {
    if (shift_held(tools)) {
      generate_ellipse(tools.document, tools.recorder, tools.services, s.x, s.y, x, y);
    } else {
      // A press at (200, 200) and a release at (230, 240) give r = 50 and the box (150, 150) to
      // (250, 250).
      const int r = circle_radius(s, x, y);
      generate_ellipse(tools.document, tools.recorder, tools.services, s.x - r, s.y - r, s.x + r,
                       s.y + r);
    }
  }
  // Outside the condition on purpose: a cancelled circle stores nothing but still needs its
  // piled-up feedback removed.
  tools.services.request_repaint();
}

// Equal distances count as vertical.
bool horizontal(Point start, int x, int y) {
  return std::llabs(std::int64_t{x} - start.x) > std::llabs(std::int64_t{y} - start.y);
}

void vertical_horizontal_pointer_move(ToolContext& tools, int x, int y) {
  if (!shape_feedback_wanted(tools.gesture)) return;
  const Point s = tools.gesture.gesture_start;
  tools.drawing.move_to(s.x, s.y);
  if (horizontal(s, x, y)) {
    tools.drawing.line_to(x, s.y);
  } else {
    tools.drawing.line_to(s.x, y);
  }
}

// No checkpoint: the line enters the edit history with the next change that asks for one.
void vertical_horizontal_button_up(ToolContext& tools, int x, int y) {
  GestureState& gesture = tools.gesture;
  if (gesture.gesture_cancelled) return;
  const Point s = gesture.gesture_start;
  const Vec2 offset = active_offset(tools.document);
  // The direction is chosen from window positions, the line stored in layer coordinates. With
  // offset (10, 0), a drag from (100, 80) to (160, 90) is horizontal, as 60 > 10, and becomes (90,
  // 80) to (150, 80). Using by for both ends keeps it exactly level.
  const int bx = saturate_to_int32(s.x - offset.x);
  const int by = saturate_to_int32(s.y - offset.y);
  const Point at = layer_point(gesture);
  if (horizontal(s, x, y)) {
    generate_line(tools.document, tools.recorder, tools.services, bx, by, at.x, by, true);
  } else {
    generate_line(tools.document, tools.recorder, tools.services, bx, by, bx, at.y, true);
  }
  tools.services.request_repaint();
}

// MovePicture mode ------------------------------------------------------------------------------

void move_layer_to(ToolContext& tools, int x, int y) {
  const GestureState& gesture = tools.gesture;
  const Point s = gesture.gesture_start;
  // Computed from the offset at the press, not added to the current one, so skipped or repeated
  // moves cause no drift. With a base of 5, a press at x = 100 and the pointer at 130, the offset
  // is 35 however many moves came between.
  tools.document.layer_offset[tools.document.active_layer] = {
      gesture.move_base_offset.x + (x - s.x), gesture.move_base_offset.y + (y - s.y)};
  tools.services.request_repaint();
}

// The checkpoint is taken at the end of this message, before the layer moves.
void move_button_down(ToolContext& tools, int x, int y) {
  GestureState& gesture = tools.gesture;
  tools.services.request_checkpoint();
  gesture.gesture_start = {x, y};
  gesture.move_base_offset = active_offset(tools.document);
  gesture.move_last_update = tools.services.platform.tick_count();
}

// Moves that come too soon are dropped without loss, because the release places the layer at its
// final position whatever the time.
void move_pointer_move(ToolContext& tools, int x, int y) {
  GestureState& gesture = tools.gesture;
  const std::uint32_t now = tools.services.platform.tick_count();
  // Unsigned 32-bit, as the tick count wraps.
  if (gesture.move_last_update + kMoveUpdateIntervalMs < now && gesture.button_held) {
    gesture.move_last_update = now;
    move_layer_to(tools, x, y);
  }
}

}  // namespace

void tool_button_down(ToolContext& tools, int x, int y) {
  GestureState& gesture = tools.gesture;
  // Both flags are set before the visibility test, so a press over a hidden layer still counts as
  // a held button and clears an earlier cancellation.
  gesture.gesture_cancelled = false;
  gesture.button_held = true;
  if (!active_layer_visible(tools.document)) return;
  // Must come before the switch: hatch_fill sets fill_was_last again for a click within the frame,
  // and line_button_down sets eraser_stroke again when Shift is held.
  gesture.fill_was_last = false;
  gesture.eraser_stroke = false;
  track_layer_position(tools, x, y);
  switch (gesture.tool_mode) {
    case ToolMode::Line:
      line_button_down(tools, x, y);
      break;
    case ToolMode::Fill:
      fill_button_down(tools, x, y);
      break;
    case ToolMode::Box:
    case ToolMode::Circle:
    case ToolMode::VerticalHorizontal:
      gesture.gesture_start = {x, y};
      break;
    case ToolMode::MovePicture:
      move_button_down(tools, x, y);
      break;
    case ToolMode::Underdrawing:
      break;
  }
}

void tool_pointer_move(ToolContext& tools, int x, int y) {
  GestureState& gesture = tools.gesture;
  gesture.last_window_pointer = tools.services.platform.pointer_position();
  if (!active_layer_visible(tools.document)) return;
  gesture.pointer_window_pos = {x, y};
  track_layer_position(tools, x, y);
  switch (gesture.tool_mode) {
    case ToolMode::Line:
      line_pointer_move(tools, x, y);
      break;
    case ToolMode::Box:
      box_pointer_move(tools, x, y);
      break;
    case ToolMode::Circle:
      circle_pointer_move(tools, x, y);
      break;
    case ToolMode::VerticalHorizontal:
      vertical_horizontal_pointer_move(tools, x, y);
      break;
    case ToolMode::MovePicture:
      move_pointer_move(tools, x, y);
      break;
    case ToolMode::Fill:
    case ToolMode::Underdrawing:
      break;
  }
}

void tool_button_up(ToolContext& tools, int x, int y) {
  GestureState& gesture = tools.gesture;
  // Cleared ahead of the visibility test, so a hidden layer cannot leave the button marked as
  // held.
  gesture.button_held = false;
  if (!active_layer_visible(tools.document)) return;
  track_layer_position(tools, x, y);
  switch (gesture.tool_mode) {
    case ToolMode::Line:
      line_button_up(tools, x, y);
      break;
    case ToolMode::Box:
      box_button_up(tools, x, y);
      break;
    case ToolMode::Circle:
      circle_button_up(tools, x, y);
      break;
    case ToolMode::VerticalHorizontal:
      vertical_horizontal_button_up(tools, x, y);
      break;
    case ToolMode::MovePicture:
      // Neither button_held nor gesture_cancelled is looked at here.
      move_layer_to(tools, x, y);
      break;
    // The fill is finished within its button-down, so the release has nothing left to do.
    case ToolMode::Fill:
    case ToolMode::Underdrawing:
      break;
  }
}

bool eraser_in_hand(ToolContext& tools) {
  const GestureState& gesture = tools.gesture;
  if (gesture.tool_mode != ToolMode::Line) return false;
  // During a stroke the choice made at its press holds, even if Shift is let go; between strokes
  // the answer follows Shift.
  return gesture.stroke_active ? gesture.eraser_stroke : shift_held(tools);
}

void set_tool_mode(GestureState& gesture, Services& services, ToolMode mode) {
  services.beep();
  gesture.tool_mode = mode;
  services.request_repaint();
}

void toggle_tool_mode(GestureState& gesture, Services& services, ToolMode mode) {
  services.beep();
  // Choosing the mode already in force goes back to Line: from Line, choosing Box twice gives Box,
  // then Line. Toggling Line itself gives Line from any mode.
  gesture.tool_mode = gesture.tool_mode == mode ? ToolMode::Line : mode;
  services.request_repaint();
}

}  // namespace sorami
