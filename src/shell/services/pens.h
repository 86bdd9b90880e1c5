// The three pens of the display, made once after the settings are read: they keep the line
// width of start-up.
#pragma once

#include "raster/colours.h"
#include "raster/pen.h"
#include "shell/services/settings.h"

namespace sorami {

struct Pens {
  Pen thin;  // 1 pixel, black
  Pen line;  // line_width, black: the active layer and the tools
  Pen grey;  // line_width, grey 160: the other layers
};

inline Pens make_pens(const Settings& settings) {
  return {Pen{1, kBlack}, Pen{settings.line_width, kBlack},
          Pen{settings.line_width, rgb(160, 160, 160)}};
}

}  // namespace sorami
