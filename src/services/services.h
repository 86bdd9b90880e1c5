// The feedback and window services every subsystem shares: the beep, the repaint request, the
// window fitted to the canvas, the checkpoint request, menu check marks and message boxes.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/platform.h"
#include "services/settings_record.h"
#include "services/shell_state.h"

namespace sorami {

// A sound file of this size or less is a header without samples and is not loaded.
inline constexpr std::uintmax_t kMinimumBeepBytes = 40;
// A beep is a short sound; a larger file is not loaded.
inline constexpr std::uintmax_t kMaximumBeepBytes = 4 * 1024 * 1024;

// The caption of the program's warnings.
inline constexpr std::string_view kCautionCaption = "注意";

struct Services {
  Platform& platform;
  Settings& settings;
  ShellState& state;

  // Reads the whole sound file once; a missing, unreadable, too small or too large file, or
  // anything but a regular file, keeps every beep silent.
  void load_beep(const std::filesystem::path& file);
  // Starts the sound and returns at once; a beep still playing is cut off. Any thread.
  void beep();
  void request_repaint();
  // Sizes the main window so that its client area measures width x height, at the top.
  void resize_client(int width, int height);
  // Fits the window to the canvas in the layout in force; the window thread's, which owns the
  // layout.
  void fit_canvas();
  // Fits the window to the landscape canvas, the only layout a replay runs in; any thread.
  void fit_landscape_canvas();
  // One checkpoint is taken when the current message has been handled, however often asked.
  void request_checkpoint();

  // The items 0..count-1 of a top-level popup: the chosen one checked, the others plain. Only
  // for the settings popups 2..8 and a chosen position 0..count (count clears them all).
  void check_menu_choice(int chosen, int count, int top);
  // The same for an inner popup of the top-level popups 0..4.
  void check_submenu_choice(int chosen, int count, int top, int inner);
  void check_submenu_item(bool checked, int top, int inner, int item, bool redraw);
  // The layer popups' marks: the active layer's item in "選択", and a layer's item in
  // "表示・隠す" while it shows.
  void mark_active_layer(int layer);
  void mark_layer_shown(int layer, bool shown);

  // A warning owned by the main window, caption "注意", OK only.
  void warn(std::string_view text);
  // A destructive command's question: Yes/No with the information icon, owned by the window.
  bool confirm(std::string_view text, std::string_view caption);
};

}  // namespace sorami
