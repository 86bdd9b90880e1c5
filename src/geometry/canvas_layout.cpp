/*
 * Derives client size, canvas frame and centre; the portrait client is square.
 */
#include "geometry/canvas_layout.h"

namespace sorami {

CanvasLayout canvas_layout(int canvas_width, int canvas_height, bool portrait) {
  const int w = canvas_width;
  const int h = canvas_height;
  if (!portrait) {
    return {{w + 100, h + 100}, {50, 50, w + 50, h + 50}, {w / 2 + 50, h / 2 + 50}};
  }
  // For 800 by 600 the frame spans x 150..750, y 50..850.
  return {{w + 100, w + 100},
          {(w - h) / 2 + 50, 50, (w + h) / 2 + 50, w + 50},
          {w / 2 + 50, w / 2 + 50}};
}

}  // namespace sorami
