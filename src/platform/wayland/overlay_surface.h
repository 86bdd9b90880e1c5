// One surface of the replay's overlay on a wlroots compositor: a zwlr_layer_shell_v1 surface on
// the overlay layer, above every window, that never takes a key and whose input region is empty,
// so every pointer event, the replay's among them, goes to the window below it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/wayland/layout.h"

namespace sorami::wayland {

class Connections;

class OverlaySurface {
 public:
  // name: what the compositor calls the surface (its layer-shell namespace).
  OverlaySurface(Connections& connections, const char* name);
  ~OverlaySurface();
  OverlaySurface(const OverlaySurface&) = delete;
  OverlaySurface& operator=(const OverlaySurface&) = delete;

  // Whether the compositor offers the layer shell (asked on the calling thread's connection).
  bool offered();
  // Shows the pixels (premultiplied ARGB, rows top-down, stride = width) with their top-left
  // corner at the layout position, on the output that holds that corner. Replaces what it
  // showed. Called on one thread only (the GUI thread).
  void show(const std::uint32_t* pixels, int width, int height, int x, int y);
  void hide();

  struct Parts;  // the compositor's objects, which its events reach

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace sorami::wayland
