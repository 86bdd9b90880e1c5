/*
 * Turns the visible layers into a picture in two ways that share one reading of the points: a
 * nonzero pen presses or continues a stroke, and the next pen 0 point ends it. The SVG keeps
 * fractional coordinates and measures them from the origin marker. The PNG rounds to whole pixels
 * measured from the frame's corner and draws on a surface that the platform then encodes. Both
 * read only the layer stores, so points still waiting in the work buffer would be missing.
 */
#include "pictures/exports.h"

#include <algorithm>
#include <charconv>

#include "document/saturate.h"
#include "raster/drawing_context.h"
#include "raster/lines.h"
#include "raster/pen.h"
#include "raster/surface.h"

namespace sorami {
namespace {

// The shortest text that reads back as the same double.
void append_number(std::string& out, double value) {
  // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars ignores
  // the locale, so the decimal separator is always the point that SVG needs.
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error == std::errc()) out.append(buffer, end);
}

// Gives text such as "M12.5 40"; the caller adds the space between commands.
void append_point(std::string& out, char command, double x, double y) {
  out += command;
  append_number(out, x);
  out += ' ';
  append_number(out, y);
}

}  // namespace

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2. The clamp comes after the
// rounding, so a far-off coordinate ends at the limit.
int pixel_position(double value) {
  return std::clamp(round_half_up_to_int32(value), -kLineCoordinateLimit, kLineCoordinateLimit);
}

std::string export_svg(const Document& document, const Rect& frame, int line_width) {
  const Vec2 origin = document.origin_marker;
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  std::string out = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                    "\n";
  out += R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(width) +
         R"(" height=")" + std::to_string(height) + R"(" viewBox=")";
  // Shifting the page by the marker keeps the picture in place while the marker becomes (0, 0).
  // With frame.left 0 and the marker at x = 100 the page starts at -100, and a point at 100 in a
  // layer without offset is written as 0, still 100 from the left edge.
  append_number(out, frame.left - origin.x);
  out += ' ';
  append_number(out, frame.top - origin.y);
  out += " " + std::to_string(width) + " " + std::to_string(height) + "\">\n";
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (document.layer_visible[layer] == 0) continue;
    const PointList& list = document.layer_store[layer];
    const Vec2 shift{document.layer_offset[layer].x - origin.x,
                     document.layer_offset[layer].y - origin.y};
    // Ids count from 1 and follow the layer's own number, so a hidden layer leaves a gap instead
    // of renumbering the rest.
    out += R"(<g id="layer)" + std::to_string(layer + 1) +
           R"(" fill="none" stroke="#000000" stroke-width=")" +
           std::to_string(std::max(line_width, 1)) +
           R"(" stroke-linecap="round" stroke-linejoin="round">)"
           "\n";
    std::string path;
    bool pressed = false;
    for (int i = 0; i < list.count; ++i) {
      const PointRecord& p = list.records[i];
      const double x = p.x + shift.x;
      const double y = p.y + shift.y;
      if (p.pen != 0) {
        // The first pressed point starts a new path with M and later ones add L. Pens 1, 1, 0
        // therefore give M, L, L, as the releasing point belongs to the stroke. A pen 0 point with
        // no stroke open writes nothing.
        if (!pressed) path = "<path d=\"";
        append_point(path, pressed ? 'L' : 'M', x, y);
        path += ' ';
        pressed = true;
      } else if (pressed) {
        append_point(path, 'L', x, y);
        out += path + "\"/>\n";
        pressed = false;
      }
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

std::vector<std::byte> export_png(FileServices& platform, const Document& document,
                                  const Rect& frame, int line_width) {
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  Surface surface(width, height);
  DrawingContext dc(surface);
  dc.select_pen(line_pen(line_width));
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (document.layer_visible[layer] == 0) continue;
    const PointList& list = document.layer_store[layer];
    // Subtracts the frame's corner, so that corner becomes pixel (0, 0). The origin marker plays
    // no part here, unlike in the SVG.
    const Vec2 shift{document.layer_offset[layer].x - frame.left,
                     document.layer_offset[layer].y - frame.top};
    // As the canvas draws a layer: a stroke's first point as a dot, then a polyline to the
    // point that releases it; any pen but 0 presses, as in the SVG export and the replay.
    bool stroke = false;
    for (int i = 0; i < list.count; ++i) {
      const PointRecord& p = list.records[i];
      const int sx = pixel_position(p.x + shift.x);
      const int sy = pixel_position(p.y + shift.y);
      if (p.pen != 0) {
        if (!stroke) {
          // A press and release on one spot has no length as a line, so this dot is what marks it.
          // The move_to then sets where the next line_to starts.
          dc.rectangle(sx, sy, sx + 1, sy + 1);
          dc.move_to(sx, sy);
        } else {
          dc.line_to(sx, sy);
        }
        stroke = true;
      } else if (stroke) {
        dc.line_to(sx, sy);
        stroke = false;
      }
    }
  }
  // An empty result is the failure signal, and export_drawing tests for it before saving.
  return platform.encode_png(surface.view());
}

}  // namespace sorami
