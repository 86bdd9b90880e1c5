#include "geometry/transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "geometry/canvas_layout.h"

namespace sorami {
namespace {

Point centre(const CanvasField& field) {
  return canvas_layout(field.width, field.height, field.portrait).centre;
}

template <typename Change>
void for_each_point(Document& document, Change change) {
  PointList& work = document.work_buffer;
  for (int i = 0; i < work.count; ++i) change(work.records[i]);
}

}  // namespace

void flip_horizontal(Document& document, const CanvasField& field) {
  const double mirror = field.width + 100;
  for_each_point(document, [&](PointRecord& p) { p.x = mirror - p.x; });
}

void flip_vertical(Document& document, const CanvasField& field) {
  const double mirror = field.portrait ? field.width + 100 : field.height + 100;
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

void scale_about_centre(Document& document, const CanvasField& field, double s) {
  const Point c = centre(field);
  Vec2& marker = document.origin_marker;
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

void scale_axes(Document& document, const CanvasField& field, double sx, double sy) {
  const Point c = centre(field);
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

void rotate_about_centre(Document& document, const CanvasField& field, double a) {
  const Point c = centre(field);
  shift_points(document, -c.x, -c.y);
  for_each_point(document, [&](PointRecord& p) { rotate_vector(p.x, p.y, a); });
  shift_points(document, c.x, c.y);
}

namespace {

// In landscape the swap is taken about the centre; with an odd H the rounded halves leave the
// result a pixel off the exact quarter turn.
void swap_axes_in_layout(Document& document, const CanvasField& field) {
  if (field.portrait) {
    swap_axes(document);
    return;
  }
  const Point c = centre(field);
  shift_all(document, -c.x, -c.y);
  swap_axes(document);
  shift_all(document, c.x, c.y);
}

}  // namespace

void rotate_left_90(Document& document, const CanvasField& field) {
  swap_axes_in_layout(document, field);
  flip_vertical(document, field);
}

void rotate_right_90(Document& document, const CanvasField& field) {
  swap_axes_in_layout(document, field);
  flip_horizontal(document, field);
}

void convert_to_portrait(Document& document, const CanvasField& landscape) {
  // The landscape field moves down onto the portrait centre line; the marker moves with it
  // but is not turned.
  shift_all(document, 0, (landscape.width - landscape.height) / 2);
  rotate_right_90(document, {landscape.width, landscape.height, true});
}

void convert_to_landscape(Document& document, const CanvasField& portrait) {
  rotate_left_90(document, portrait);
  shift_all(document, 0, -((portrait.width - portrait.height) / 2));
}

}  // namespace sorami
