// Platform's dialogs: message_box (QMessageBox with the caption, the text, OK, Yes/No with Yes
// the default or Save/Discard/Cancel with Save the default and Esc cancelling, the information
// icon; owned by the main window or by nobody),
// open_file_dialog and save_file_dialog (Qt's own file dialog, never the desktop's: the
// filters with their texts, the title, the chosen filter's suffix (the default one under "*.*"),
// the existing-file rule of the open dialog and the overwrite question of the save dialog, the
// remembered file name, or without one the pictures folder or home), show_about_dialog and
// trace_dialog (spin boxes and a check box, the preview as a picture polled from a timer), all
// run modally with exec() so the shell's ui_busy lasts while one is open. Everything here runs
// on the GUI thread.
//
// No two dialogs are ever stacked by another thread's request: a message box asked for while a
// dialog is open waits until the last one has closed. When the main window goes, every open
// dialog ends at once with its default answer (a box's default, a file dialog's cancel).
#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

class QDialog;
class QString;
class QWidget;

namespace sorami::qt {

// The filter as Qt's file dialog takes it, "text (patterns)": the text alone when it ends with
// its patterns already ("Soramiファイル(*.SRM)" for "*.srm"), else with them appended.
QString name_filter(const FileFilter& filter);
// The extension a name typed under the filter takes: the pattern's ("srm" for "*.srm"), or the
// fallback for a filter that names no extension ("*.*").
QString filter_suffix(const FileFilter& filter, std::string_view fallback);

// Where a file dialog without a remembered name starts: the kind's last folder while it is
// there, else the user's pictures folder, else home; never the working directory, which may be
// the settings folder.
QString start_folder(std::string_view last_folder);

class Dialogs {
 public:
  MessageBoxAnswer message_box(QWidget* owner, const MessageBoxRequest& request);
  std::optional<std::string> open_file(QWidget* owner, const FileDialogRequest& request);
  std::optional<ChosenFile> save_file(QWidget* owner, const FileDialogRequest& request);
  void about(QWidget* owner, const AboutDescription& description);
  std::optional<TraceValues> trace(QWidget* owner, const TraceDialogRequest& request,
                                   TracePreview& preview);

  // Runs show (which opens a box) now when no dialog is open, else once the last has closed.
  void when_no_dialog_is_open(std::function<void()> show);
  // The window is gone: open dialogs end with their default answers, waiting boxes are dropped.
  void end_all();

 private:
  struct OpenDialog {
    QPointer<QDialog> dialog;
    bool ended = false;  // by end_all
  };
  // exec() with the dialog counted as open; nothing when end_all ended it.
  std::optional<int> run_modal(QDialog& dialog);
  std::optional<ChosenFile> file_dialog(QWidget* owner, const FileDialogRequest& request,
                                        bool save);
  void start_waiting_box();

  std::list<OpenDialog> open_;
  std::deque<std::function<void()>> waiting_;
  QObject context_;  // for starting a waiting box from the event loop
};

}  // namespace sorami::qt
