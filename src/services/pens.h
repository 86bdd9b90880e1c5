// The three pens of the display, made once after the settings are read: they keep the line
// width of start-up.
#pragma once

#include "raster/pen.h"
#include "storage/settings_record.h"

namespace sorami {

struct Pens {
  Pen thin;  // the frame and the origin marker
  Pen line;  // the active layer and the tools
  Pen grey;  // the other layers
};

inline Pens make_pens(const Settings& settings) {
  return {thin_pen(), line_pen(settings.line_width), grey_pen(settings.line_width)};
}

}  // namespace sorami
