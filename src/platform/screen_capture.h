// Reading the screen back: a copy of a rectangle of what the monitors show, so that a replay
// can measure what the target actually drew.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ground.h"

namespace sorami {

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;

  // Copies the rectangle of the screen into the pixels, rows top-down, 0x00RRGGBB, the
  // rectangle's width a row (the span holds at least width x height); parts off every monitor
  // read as black. False when this system cannot read its screen (nothing is written then).
  // Monitor.
  virtual bool capture_screen(Rect area, std::span<std::uint32_t> pixels) = 0;
};

}  // namespace sorami
