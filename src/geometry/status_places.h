// Where the status lines and the marks stand in the client area. The repaint, the status line
// drawn after a checkpoint and the tools' live feedback draw at the same places.
#pragma once

#include "platform/ground.h"

namespace sorami {

// The lower row stands this far below the canvas's height.
inline constexpr int kBelowCanvas = 75;

namespace place {
inline constexpr Point kDrawingName{8, 0};
inline constexpr Point kDrawOutKey{200, 0};
inline constexpr Point kToolMode{400, 0};
inline constexpr Point kInterrupted{450, 0};
inline constexpr Point kActiveLayer{8, 20};
inline constexpr Point kVisibility{96, 20};
inline constexpr Point kRememberedPointer{320, 20};
inline constexpr Point kUndoStatus{600, 20};
// The line tool's count at the end of a stroke.
inline constexpr Point kStrokeCount{0, 0};
// Those that follow the canvas's height, or in portrait its width, given as `below`.
constexpr Point pace(int below) {
  return {0, below + kBelowCanvas};
}
constexpr Point picture_note(int below) {
  return {0, below + kBelowCanvas - 20};
}
constexpr Point estimate(int below) {
  return {140, below + kBelowCanvas};
}
constexpr Point layout_hint(int below) {
  return {430, below + kBelowCanvas};
}
constexpr Point monitor_ended(int canvas_height) {
  return {100, canvas_height / 2};
}
}  // namespace place

// The origin marker and the centre cross reach this far from their centre each way.
inline constexpr int kMarkerHalf = 8;

}  // namespace sorami
