// The feedback and window services the commands, the shell and the tools share: the beep, the
// repaint request, the window fitted to the canvas, the checkpoint request and message boxes.
#pragma once

#include <filesystem>
#include <string_view>

#include "document/recorder.h"
#include "platform/shown_text.h"
#include "services/shell_state.h"
#include "storage/settings_record.h"

namespace sorami {

class Platform;

// A sound file of this size or less is a header without samples and is not loaded.
inline constexpr std::uintmax_t kMinimumBeepBytes = 40;
// A beep is a short sound; a larger file is not loaded.
inline constexpr std::uintmax_t kMaximumBeepBytes = 4 * 1024 * 1024;

// The caption of the program's warnings.
inline constexpr ShownText kCautionCaption{"注意", "Caution"};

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
  // The recorder's nearness rule as of now.
  RecordRule record_rule();

  // The text in the window's language.
  std::string_view text(const ShownText& text) const { return text.in(settings.language); }

  // Said where the user looks without stopping them: the line under the canvas, and a copy on
  // stderr, the log of a program started from a terminal.
  void tell(std::string_view text);
  void tell(const ShownText& text) { tell(this->text(text)); }
  // A warning owned by the main window, caption "注意", OK only.
  void warn(std::string_view text);
  void warn(const ShownText& text) { warn(this->text(text)); }
  // A destructive command's question: Yes/No with the information icon, owned by the window.
  bool confirm(std::string_view text, std::string_view caption);
  bool confirm(const ShownText& text, const ShownText& caption) {
    return confirm(this->text(text), this->text(caption));
  }
};

}  // namespace sorami
