// The user's settings, filled from system.ini at start-up and changed afterwards only by the
// menu commands. The start values are those the program has before the file is read.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/shown_text.h"

namespace sorami {

// The canvas before system.ini is read and when it names none, and the range each side is held
// to when it is read.
inline constexpr std::int32_t kDefaultCanvasWidth = 800;
inline constexpr std::int32_t kDefaultCanvasHeight = 428;
inline constexpr std::int32_t kMinCanvasWidth = 480;
inline constexpr std::int32_t kMaxCanvasWidth = 3840;
inline constexpr std::int32_t kMinCanvasHeight = 256;
inline constexpr std::int32_t kMaxCanvasHeight = 2160;
// A canvas the command line may be asked for: within the ranges, never taller than wide.
constexpr bool canvas_size_allowed(int width, int height) {
  return kMinCanvasWidth <= width && width <= kMaxCanvasWidth && kMinCanvasHeight <= height &&
         height <= kMaxCanvasHeight && height <= width;
}
// The default canvas's client area: the canvas with its 50-pixel margins.
inline constexpr std::int32_t kDefaultClientWidth = kDefaultCanvasWidth + 100;
inline constexpr std::int32_t kDefaultClientHeight = kDefaultCanvasHeight + 100;

struct Settings {
  // The language of every text the window shows: system.ini's choice, else the desktop's.
  // Chosen once, before the window is made.
  Language language = Language::Japanese;
  std::int32_t canvas_width = kDefaultCanvasWidth;  // W; never smaller than canvas_height
  std::int32_t canvas_height = kDefaultCanvasHeight;
  std::int32_t line_width = 1;  // width of the line pen and the grey pen
  std::int32_t record_threshold = 4;
  // The replay reads these two while it runs on the monitor thread.
  std::atomic<std::int32_t> wait_ms{33};
  std::atomic<bool> subdivide{false};
  double rotation_step = 0.08726646259971647;  // 5 degrees, radians
  // Fail-safes of the replay, each switchable in system.ini.
  bool pause_when_user_takes_mouse = true;
  bool lift_pen_off_screen = true;
  bool pause_when_target_changes = true;
  // At least this long at every press, release, stroke end and sharp vertex: one frame of a
  // target that draws once per frame. 0 keeps the plain pace.
  std::int32_t frame_hold_ms = 17;
  // The screen read back after a replay: each stroke's share the target drew, the strokes it
  // dropped drawn again.
  bool verify_replay = true;
  std::int32_t hatch_divisor = 200;
  std::int32_t eraser_half_size = 8;
  // The panel of progress and keys on the screen during a replay, and how long the drawing's
  // outline is shown where it will land before the first click (0: the replay starts at once).
  bool replay_overlay = true;
  std::int32_t replay_preview_ms = 600;
  // Rows of the menu tables; they only place the check marks at start-up.
  std::int32_t subdivide_index = 0;
  std::int32_t speed_index = 3;
  std::int32_t rotation_index = 1;
  std::int32_t hatch_index = 1;
  std::int32_t eraser_index = 2;
};

}  // namespace sorami
