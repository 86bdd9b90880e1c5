// Where the user's pointer is, on a wlroots compositor, which tells no client unless the pointer
// is over one of its surfaces: transparent layer-shell surfaces of our own over every output, on
// the monitor's connection (the virtual pointer's, so that what they are told arrives before the
// pointer's next motion). The probe takes the whole output for a moment and reads the pointer's
// entry; the fence, during a replay, takes all but a hole around the move about to be made, so
// the replay's pointer passes into the windows below while the user's, moved away, enters it.
// While the button is held the window under it keeps the pointer: the fence sees the user's
// mouse only between strokes.
#pragma once

#include <memory>
#include <optional>

#include "platform/ground.h"

namespace sorami::wayland {

class Connections;

class PointerWatch {
 public:
  explicit PointerWatch(Connections& connections);
  ~PointerWatch();
  PointerWatch(const PointerWatch&) = delete;
  PointerWatch& operator=(const PointerWatch&) = delete;

  // Whether the compositor offers what the watch needs (the layer shell, the viewporter, a
  // seat), asked on the calling thread's connection. The watch itself works on the connection
  // of the thread that first probes or fences: the monitor's.
  bool offered();
  // The pointer's position in the layout, read by covering the outputs for at most
  // kProbeWaitMs; none when it did not enter (a button held in another window keeps it).
  std::optional<Point> probe();

  // From begin_fence to end_fence. Each hole is set before the move it makes room for; until
  // the first hole the fence takes nothing.
  void begin_fence();
  void fence_hole(Point from, Point to);
  // Where the user's pointer entered or moved on the fence since begin_fence; none while it
  // has not. Reads what the compositor sent.
  std::optional<Point> fence_taken();
  void end_fence();

  struct Parts;

 private:
  std::unique_ptr<Parts> parts_;
};

// How long the probe waits for the pointer's entry.
inline constexpr int kProbeWaitMs = 50;
// The hole's margin around the move, in pixels: more than the replay's tolerance for a pointer
// away from where it was put.
inline constexpr int kFenceMarginPx = 8;

}  // namespace sorami::wayland
