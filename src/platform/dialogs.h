// The modal dialogs: message boxes, the open and save dialogs, and the about box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorami {

enum class MessageBoxOwner { MainWindow, None };
// SaveDiscardCancel asks before a drawing with changes is lost: the system's own buttons for
// saving, for going on without saving and for cancelling (on Windows Yes, No and Cancel).
enum class MessageBoxButtons { Ok, YesNo, SaveDiscardCancel };
enum class MessageBoxIcon { None, Information };
enum class MessageBoxAnswer { Ok, Yes, No, Save, Discard, Cancel };

// What a box answers when nobody chose (closed from its title bar, or its window gone):
// Windows' answer to a box closed without a choice, and Cancel, which loses nothing.
constexpr MessageBoxAnswer unchosen_answer(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::YesNo:
      return MessageBoxAnswer::No;
    case MessageBoxButtons::SaveDiscardCancel:
      return MessageBoxAnswer::Cancel;
    case MessageBoxButtons::Ok:
      break;
  }
  return MessageBoxAnswer::Ok;
}

struct MessageBoxRequest {
  MessageBoxOwner owner = MessageBoxOwner::MainWindow;
  std::string_view text;     // UTF-8; "\n" breaks a line
  std::string_view caption;  // empty: the platform's default caption
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
};

struct FileFilter {
  std::string_view description;  // what the user reads
  std::string_view pattern;      // "*.srm", or several joined by ";"
};

struct FileDialogRequest {
  std::string_view title;
  std::span<const FileFilter> filters;
  std::string_view default_extension;  // without the dot
  std::string_view initial_name;       // the remembered file name, may be empty
  // Where a dialog without a name starts: the folder last used for this kind of file; empty,
  // or a folder that is gone, starts in the user's pictures folder, else home.
  std::string_view initial_folder;
};

// What the user picked in the save dialog: the path and the filter chosen (an index into the
// request's filters).
struct ChosenFile {
  std::string path;
  int filter = 0;
  bool operator==(const ChosenFile&) const = default;
};

struct AboutDescription {
  std::string_view caption;
  std::string_view version_line;
  std::string_view credits_line;
  std::span<const std::byte> icon_png;
};

// The values of the trace dialog.
struct TraceValues {
  bool automatic_threshold = true;  // Otsu's threshold of the picture
  int threshold = 128;     // 0..255: a pixel this bright or darker is ink; when not automatic
  double tolerance = 0.5;  // px, 0..8: how far the simplified strokes may stray
  bool operator==(const TraceValues&) const = default;
};
inline constexpr int kMaxTraceThreshold = 255;
inline constexpr double kMaxTraceTolerance = 8.0;

// A finished preview: the strokes the values give, drawn as they would land in the frame, and
// a line saying what they are (or why there are none).
struct TracePicture {
  TraceValues values;  // what it was made with
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top-down, stride = width
  std::string note;                   // UTF-8
  int threshold = 0;                  // the one used: Otsu's when automatic
};

// The dialog's link to the tracer, which works on a thread of its own: the dialog asks for
// each change of the values at once and takes the picture when it is ready, so it never waits
// on a trace. Window thread only.
class TracePreview {
 public:
  virtual ~TracePreview() = default;
  // Asks for a preview of the values; one still waiting is replaced, one under way finishes.
  virtual void request(const TraceValues& values) = 0;
  // The newest preview finished since the last call, or nothing.
  virtual std::optional<TracePicture> take_finished() = 0;
};

struct TraceDialogRequest {
  std::string_view title;
  std::string_view threshold_label;  // UTF-8
  std::string_view automatic_label;
  std::string_view tolerance_label;
  std::string_view working_text;  // shown while a preview is under way
  std::string_view cancel_label;
  TraceValues initial;
  int preview_width = 0;  // the pictures' size: the frame's
  int preview_height = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Shows a modal message box and returns the answer. Any; from the monitor it waits for the
  // answer (a box without owner may be shown on the monitor's own thread).
  virtual MessageBoxAnswer message_box(const MessageBoxRequest& request) = 0;
  // The open dialog (the file must exist) and the save dialog (asks before overwriting); the
  // chosen path, or nothing when cancelled. Window.
  virtual std::optional<std::string> open_file_dialog(const FileDialogRequest& request) = 0;
  virtual std::optional<ChosenFile> save_file_dialog(const FileDialogRequest& request) = 0;
  // The modal about box. Window.
  virtual void show_about_dialog(const AboutDescription& description) = 0;
  // The modal trace dialog: the threshold (automatic, or a value), the tolerance, and the
  // preview, asked for when it opens and at every change of the values; the values chosen, or
  // nothing when cancelled. Window.
  virtual std::optional<TraceValues> trace_dialog(const TraceDialogRequest& request,
                                                  TracePreview& preview) = 0;
};

}  // namespace sorami
