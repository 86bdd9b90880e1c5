// Where the canvas lies in the client area, in the landscape and the portrait layout. W is never
// smaller than H; halves are integer divisions that cut toward zero.
#pragma once

#include "platform/ground.h"

namespace sorami {

struct CanvasLayout {
  Size client;
  Rect frame;
  Point centre;
};

// The frame keeps a 50-pixel margin; in portrait it is H wide and W high, centred under the
// landscape frame's top edge.
CanvasLayout canvas_layout(int canvas_width, int canvas_height, bool portrait);

}  // namespace sorami
