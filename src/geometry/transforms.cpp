/*
 * Moves, mirrors, scales and turns the drawing by rewriting the work buffer's points in place;
 * moving a layer changes only its offset. Scaling and free rotation shift the canvas centre to the
 * origin, change the points there and shift them back. Quarter turns are an axis swap followed by
 * a flip, and the swap reads the portrait flag, so the page conversions depend on when they change
 * it. The command functions add requests such as checkpoint and repaint around these operations.
 */
#include "geometry/transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "services/canvas_layout.h"

namespace sorami {
namespace {

ScreenPoint centre(const Settings& settings, const ShellState& shell) {
  return canvas_layout(settings.canvas_width, settings.canvas_height, shell.portrait_mode).centre;
}

template <typename Change>
void for_each_point(Document& document, Change change) {
  PointList& work = document.work_buffer;
  for (int i = 0; i < work.count; ++i) change(work.records[i]);
}

}  // namespace

void flip_horizontal(Document& document, const Settings& settings) {
  // Mirrors the range from 50 to width + 50 onto itself: at width 800 the sum is 900, so x = 50
  // goes to 850 and back.
  const double mirror = settings.canvas_width + 100;
  for_each_point(document, [&](PointRecord& p) { p.x = mirror - p.x; });
}

void flip_vertical(Document& document, const Settings& settings, const ShellState& shell) {
  // In portrait the width takes the height's place, so both flips then use the same mirror sum.
  const double mirror =
      shell.portrait_mode ? settings.canvas_width + 100 : settings.canvas_height + 100;
  for_each_point(document, [&](PointRecord& p) { p.y = mirror - p.y; });
}

void move_marker(Document& document, int dx, int dy) {
  document.origin_marker.x += dx;
  document.origin_marker.y += dy;
}

void move_layer(Document& document, int dx, int dy) {
  Vec2& offset = document.layer_offset[document.active_layer];
  offset.x += dx;
  offset.y += dy;
}

// Carries the marker along with the points; shift_points leaves it where it is.
void shift_all(Document& document, int dx, int dy) {
  move_marker(document, dx, dy);
  for_each_point(document, [&](PointRecord& p) {
    p.x += dx;
    p.y += dy;
  });
}

void shift_points(Document& document, double dx, double dy) {
  for_each_point(document, [&](PointRecord& p) {
    p.x += dx;
    p.y += dy;
  });
}

void swap_axes(Document& document) {
  for_each_point(document, [](PointRecord& p) { std::swap(p.x, p.y); });
}

void scale_about_centre(Document& document, const Settings& settings, const ShellState& shell,
                        double s) {
  const ScreenPoint c = centre(settings, shell);
  Vec2& marker = document.origin_marker;
  // Scaled in absolute coordinates before the shift, since the loop below scales only the points.
  // With the centre at 450 and s = 2, a marker at 550 lands at 650.
  marker.x = c.x + (marker.x - c.x) * s;
  marker.y = c.y + (marker.y - c.y) * s;
  // The marker goes there and back with the points, which may round it by an ulp.
  shift_all(document, -c.x, -c.y);
  for_each_point(document, [&](PointRecord& p) {
    p.x *= s;
    p.y *= s;
  });
  shift_all(document, c.x, c.y);
}

// The marker travels out and back with the points but is not scaled, unlike in scale_about_centre.
void scale_axes(Document& document, const Settings& settings, const ShellState& shell, double sx,
                double sy) {
  const ScreenPoint c = centre(settings, shell);
  shift_all(document, -c.x, -c.y);
  for_each_point(document, [&](PointRecord& p) {
    p.x *= sx;
    p.y *= sy;
  });
  shift_all(document, c.x, c.y);
}

void rotate_vector(double& x, double& y, double a) {
  double r = std::sqrt(x * x + y * y);
  // Beyond about 1e154 the squares overflow: the length is then taken without them, and
  // saturates at the largest double rather than turning the point into infinities.
  if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) {
    r = std::min(std::hypot(x, y), std::numeric_limits<double>::max());
  }
  // x comes first: the angle is measured from the +y axis toward the +x axis.
  const double phi = std::atan2(x, y);
  // Length and angle are both taken before x is overwritten, so y still comes from the old point.
  // A quarter turn of (0, 10) has phi = 0 and gives about (10, 0).
  x = r * std::sin(phi + a);
  y = r * std::cos(phi + a);
}

void rotate_about_centre(Document& document, const Settings& settings, const ShellState& shell,
                         double a) {
  const ScreenPoint c = centre(settings, shell);
  shift_points(document, -c.x, -c.y);
  for_each_point(document, [&](PointRecord& p) { rotate_vector(p.x, p.y, a); });
  shift_points(document, c.x, c.y);
}

namespace {

// In landscape the swap is taken about the centre; with an odd H the rounded halves leave the
// result a pixel off the exact quarter turn.
void swap_axes_in_layout(Document& document, const Settings& settings, const ShellState& shell) {
  if (shell.portrait_mode) {
    // A plain swap about the coordinate origin: at width 800 a left turn takes (50, 200) to (200,
    // 50), and the flip then gives (200, 850).
    swap_axes(document);
    return;
  }
  const ScreenPoint c = centre(settings, shell);
  shift_all(document, -c.x, -c.y);
  swap_axes(document);
  shift_all(document, c.x, c.y);
}

}  // namespace

void rotate_left_90(Document& document, const Settings& settings, const ShellState& shell) {
  swap_axes_in_layout(document, settings, shell);
  flip_vertical(document, settings, shell);
}

void rotate_right_90(Document& document, const Settings& settings, const ShellState& shell) {
  // The swap alone gives a mirror image; the flip makes it a rotation, and flipping x instead of y
  // sets the opposite direction to the left turn.
  swap_axes_in_layout(document, settings, shell);
  flip_horizontal(document, settings);
}

void convert_to_portrait(Document& document, Services& services) {
  const int w = services.settings.canvas_width;
  const int h = services.settings.canvas_height;
  // Set before the turn, so that the swap takes its portrait branch.
  services.state.portrait_mode = true;
  services.beep();
  services.request_checkpoint();
  // The landscape field moves down onto the portrait centre line; the marker moves with it
  // but is not turned.
  shift_all(document, 0, (w - h) / 2);
  // On an 800 by 600 canvas, (50, 50) has been shifted to (50, 150) and is now turned to (750,
  // 50).
  rotate_right_90(document, services.settings, services.state);
  services.fit_canvas();
}

void convert_to_landscape(Document& document, Services& services) {
  const int w = services.settings.canvas_width;
  const int h = services.settings.canvas_height;
  services.beep();
  services.request_checkpoint();
  // Undoes convert_to_portrait in reverse order: at 800 by 600, (750, 50) turns to (50, 150) and
  // then shifts to (50, 50). The flag is cleared only afterwards because the turn needs the
  // portrait branch.
  rotate_left_90(document, services.settings, services.state);
  // The same truncated half as on the way in, so an odd w - h leaves no offset behind.
  shift_all(document, 0, -((w - h) / 2));
  services.state.portrait_mode = false;
  services.fit_canvas();
}

void flip_horizontal_command(Document& document, Services& services) {
  services.request_checkpoint();
  flip_horizontal(document, services.settings);
  services.request_repaint();
}

void flip_vertical_command(Document& document, Services& services) {
  services.request_checkpoint();
  flip_vertical(document, services.settings, services.state);
  services.request_repaint();
}

void move_layer_command(Document& document, Services& services, int dx, int dy) {
  services.request_checkpoint();
  move_layer(document, dx, dy);
  services.request_repaint();
}

void scale_about_centre_command(Document& document, Services& services, double s) {
  services.request_checkpoint();
  scale_about_centre(document, services.settings, services.state, s);
  services.request_repaint();
}

void scale_axes_command(Document& document, Services& services, double sx, double sy) {
  scale_axes(document, services.settings, services.state, sx, sy);
  services.request_repaint();
}

void rotate_step_left_command(Document& document, Services& services) {
  services.request_checkpoint();
  rotate_about_centre(document, services.settings, services.state,
                      -services.settings.rotation_step);
  services.request_repaint();
}

void rotate_step_right_command(Document& document, Services& services) {
  services.request_checkpoint();
  rotate_about_centre(document, services.settings, services.state, services.settings.rotation_step);
  services.request_repaint();
}

void rotate_left_90_command(Document& document, Services& services) {
  services.request_checkpoint();
  rotate_left_90(document, services.settings, services.state);
  services.request_repaint();
}

void rotate_right_90_command(Document& document, Services& services) {
  services.request_checkpoint();
  rotate_right_90(document, services.settings, services.state);
  services.request_repaint();
}

void to_portrait_command(Document& document, Services& services) {
  // Already in portrait, nothing runs, not even the beep or the checkpoint; a second conversion
  // would turn the drawing again.
  if (!services.state.portrait_mode) convert_to_portrait(document, services);
}

void to_landscape_command(Document& document, Services& services) {
  if (services.state.portrait_mode) convert_to_landscape(document, services);
}

}  // namespace sorami
