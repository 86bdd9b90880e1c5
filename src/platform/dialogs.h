// The modal dialogs: message boxes, the open and save dialogs, and the about box.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
};

}  // namespace sorami
