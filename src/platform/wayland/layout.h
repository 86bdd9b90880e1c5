// The output layout: every output's logical rectangle, as the pointer can reach them.
#pragma once

namespace sorami::wayland {

// The bounding rectangle of the outputs, in the compositor's logical pixels; empty (no width)
// when the compositor said nothing of them.
struct LayoutArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace sorami::wayland
