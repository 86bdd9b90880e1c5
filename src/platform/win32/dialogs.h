// Platform's dialogs on the system's own: MessageBoxW (the caption, the text, OK or Yes/No,
// the information icon; owned by the main window or by nobody, shown on the calling thread),
// the common file dialogs (the filters with their texts, the title, the default extension,
// "file must exist" for the open dialog only, the overwrite question of the save dialog, the
// remembered file name), the about box, dialog 103 of the resources, and the trace dialog, 104
// (edit boxes and a check box, the preview owner-drawn from the picture a timer takes). All
// run modally, so the shell's ui_busy lasts while one is open.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "platform/win32/resource_ids.h"

namespace sorami::win32 {

MessageBoxAnswer show_message_box(HWND owner, const MessageBoxRequest& request);
std::optional<std::string> open_file_dialog(HWND owner, const FileDialogRequest& request);
std::optional<ChosenFile> save_file_dialog(HWND owner, const FileDialogRequest& request);
void show_about_dialog(HINSTANCE instance, HWND owner, const AboutDescription& description);
std::optional<TraceValues> trace_dialog(HINSTANCE instance, HWND owner,
                                        const TraceDialogRequest& request, TracePreview& preview);

}  // namespace sorami::win32
