// The replay's overlay: a panel of text in a corner of the screen and the outline of what the
// replay will draw, neither of them ever taking a click, a key or the focus.
#pragma once

#include <span>
#include <string_view>

#include "platform/ground.h"

namespace sorami {

enum class ScreenCorner { TopLeft, TopRight, BottomLeft, BottomRight };

struct ScreenLine {
  Point from;
  Point to;
  friend bool operator==(const ScreenLine&, const ScreenLine&) = default;
};

// A small panel of text of the program's own in a corner of the screen, and, while a replay is
// previewed, the drawing's outline drawn faintly on the screen where the replay will put it.
// Neither ever takes a click, a key or the focus: the replay's events pass through to the
// windows below.
struct OverlayView {
  std::string_view text;  // UTF-8; "\n" breaks a line
  // The panel stands in this corner of this area: a monitor, or a room beside the drawing. An
  // empty area is every monitor's bounding box.
  ScreenCorner corner = ScreenCorner::BottomRight;
  Rect panel_area;
  bool warning = false;                 // the panel in the colours of a warning
  std::span<const ScreenLine> outline;  // screen coordinates; empty: no outline
};

// The panel never needs more than this much of its corner, so that the system can keep the
// drawing's path out of it.
inline constexpr Size kOverlayPanelSize{420, 150};

class Overlay {
 public:
  virtual ~Overlay() = default;

  // Shows the overlay, or replaces everything it showed. Any; posted, returns at once.
  virtual void show_overlay(const OverlayView& view) = 0;
  // Takes the overlay off the screen. Any; posted, returns at once.
  virtual void hide_overlay() = 0;
};

}  // namespace sorami
