// MessageBoxW, GetOpenFileNameW, GetSaveFileNameW and DialogBoxParamW (the about box and the
// trace dialog).
#include "platform/win32/dialogs.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "platform/win32/wide_text.h"

namespace sorami::win32 {
namespace {

// Long paths as Windows' own dialog returns them.
constexpr std::size_t kPathCapacity = 32768;

// "text\0pattern\0" for each filter, then a closing "\0".
std::wstring filter_string(std::span<const FileFilter> filters) {
  std::wstring joined;
  for (const FileFilter& filter : filters) {
    joined += wide_of(filter.description);
    joined += L'\0';
    joined += wide_of(filter.pattern);
    joined += L'\0';
  }
  // One filter "Text" with "*.txt" gives "Text\0*.txt\0\0". With no filters this null and the
  // string's own terminator still make an empty list.
  joined += L'\0';
  return joined;
}

// Without a remembered name the dialog starts in the user's Pictures folder, never in the
// working directory, which may be the settings folder; empty when Windows has none.
std::wstring pictures_folder() {
  PWSTR folder = nullptr;
  std::wstring path;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &folder))) path = folder;
  CoTaskMemFree(folder);
  return path;
}

std::optional<ChosenFile> file_dialog(HWND owner, const FileDialogRequest& request, bool save) {
  const std::wstring filters = filter_string(request.filters);
  const std::wstring title = wide_of(request.title);
  const std::wstring extension = wide_of(request.default_extension);
  std::wstring path = wide_of(request.initial_name);
  if (path.size() >= kPathCapacity) path.clear();
  // The kind's last folder while it is there, else the pictures folder.
  std::wstring start_folder;
  if (path.empty()) {
    start_folder = wide_of(request.initial_folder);
    const DWORD attributes =
        start_folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(start_folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      start_folder = pictures_folder();
    }
  }
  path.resize(kPathCapacity, L'\0');

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrInitialDir = start_folder.empty() ? nullptr : start_folder.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  const int filter = dialog.nFilterIndex >= 1 ? static_cast<int>(dialog.nFilterIndex) - 1 : 0;
  return ChosenFile{utf8_of(std::wstring_view(path.c_str())), filter};
}

// A dialog procedure answers TRUE for what it handled and FALSE to leave the message to the
// system's dialog handling.
INT_PTR CALLBACK about_procedure(HWND dialog, UINT message, WPARAM w_param, LPARAM l_param) {
  switch (message) {
    case WM_INITDIALOG: {
      // The shell's texts, so that the two platforms' about boxes say the same.
      const auto& about = *reinterpret_cast<const AboutDescription*>(l_param);
      SetWindowTextW(dialog, wide_of(about.caption).c_str());
      SetDlgItemTextW(dialog, kAboutVersionControlId, wide_of(about.version_line).c_str());
      SetDlgItemTextW(dialog, kAboutCreditsControlId, wide_of(about.credits_line).c_str());
      return TRUE;  // the focus the system offers
    }
    case WM_COMMAND: {
      const int command = LOWORD(w_param);
      // Escape and the close box arrive as IDCANCEL, so they end the dialog as the OK button does.
      if (command == IDOK || command == IDCANCEL) {
        EndDialog(dialog, command);
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return FALSE;
}

// What the trace dialog keeps while it is open.
struct TraceDialogState {
  const TraceDialogRequest& request;
  TracePreview& preview;
  TracePicture shown;
  TraceValues values;
  bool filling = false;  // the code is writing the boxes: their changes ask for nothing
};

constexpr UINT_PTR kTracePollTimer = 1;

TraceValues read_trace_values(HWND dialog, const TraceValues& last) {
  TraceValues values = last;
  values.automatic_threshold = IsDlgButtonChecked(dialog, kTraceAutomaticId) == BST_CHECKED;
  BOOL read = FALSE;
  const UINT threshold = GetDlgItemInt(dialog, kTraceThresholdId, &read, FALSE);
  if (read) values.threshold = static_cast<int>(std::min<UINT>(threshold, kMaxTraceThreshold));
  wchar_t text[32] = {};
  GetDlgItemTextW(dialog, kTraceToleranceId, text, 32);
  wchar_t* end = nullptr;
  const double tolerance = std::wcstod(text, &end);
  if (end != text && tolerance >= 0.0) values.tolerance = std::min(tolerance, kMaxTraceTolerance);
  return values;
}

void set_text(HWND dialog, int id, std::string_view text) {
  SetDlgItemTextW(dialog, id, wide_of(text).c_str());
}

// The preview at the frame's size in pixels under the values, the note and the buttons under
// it, the dialog fitted round them.
// The frame's size, or smaller on a monitor that cannot hold it with the rest of the dialog.
SIZE preview_size_on_screen(HWND dialog, const TraceDialogRequest& request) {
  SIZE size{request.preview_width, request.preview_height};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (size.cx < 1 || size.cy < 1 ||
      !GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return size;
  }
  const double room_x = (monitor.rcWork.right - monitor.rcWork.left) * 0.75;
  const double room_y = (monitor.rcWork.bottom - monitor.rcWork.top) * 0.75;
  const double scale = std::min({1.0, room_x / size.cx, room_y / size.cy});
  return {std::max(1, static_cast<int>(size.cx * scale)),
          std::max(1, static_cast<int>(size.cy * scale))};
}

void lay_out_trace_dialog(HWND dialog, const TraceDialogRequest& request) {
  const SIZE shown = preview_size_on_screen(dialog, request);
  const auto place = [dialog](int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  const RECT picture = place(kTracePreviewId);
  const RECT note = place(kTraceNoteId);
  const RECT ok = place(IDOK);
  const RECT cancel = place(IDCANCEL);
  const int gap = note.top - picture.bottom;
  const int left = picture.left;
  const int width = std::max<int>(shown.cx, cancel.right - left);
  SetWindowPos(GetDlgItem(dialog, kTracePreviewId), nullptr, left, picture.top, shown.cx + 2,
               shown.cy + 2, SWP_NOZORDER);
  const int note_top = picture.top + shown.cy + 2 + gap;
  SetWindowPos(GetDlgItem(dialog, kTraceNoteId), nullptr, left, note_top, width,
               note.bottom - note.top, SWP_NOZORDER);
  const int buttons_top = note_top + (ok.top - note.top);
  const int right = left + width;
  SetWindowPos(GetDlgItem(dialog, IDCANCEL), nullptr, right - (cancel.right - cancel.left),
               buttons_top, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  SetWindowPos(GetDlgItem(dialog, IDOK), nullptr, right - (cancel.right - ok.left), buttons_top, 0,
               0, SWP_NOZORDER | SWP_NOSIZE);
  RECT client{0, 0, right + left, buttons_top + (ok.bottom - ok.top) + left};
  AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
               SWP_NOZORDER | SWP_NOMOVE);
}

void ask_for_preview(HWND dialog, TraceDialogState& state) {
  state.values = read_trace_values(dialog, state.values);
  EnableWindow(GetDlgItem(dialog, kTraceThresholdId), !state.values.automatic_threshold);
  state.preview.request(state.values);
  set_text(dialog, kTraceNoteId, state.request.working_text);
}

void take_preview(HWND dialog, TraceDialogState& state) {
  std::optional<TracePicture> shown = state.preview.take_finished();
  if (!shown || shown->values != state.values) return;  // a newer one is on its way
  state.shown = std::move(*shown);
  set_text(dialog, kTraceNoteId, state.shown.note);
  if (state.values.automatic_threshold) {
    // The automatic threshold's value, where unticking the box starts from.
    state.filling = true;
    SetDlgItemInt(dialog, kTraceThresholdId, static_cast<UINT>(state.shown.threshold), FALSE);
    state.filling = false;
  }
  InvalidateRect(GetDlgItem(dialog, kTracePreviewId), nullptr, FALSE);
}

void draw_preview(const DRAWITEMSTRUCT& item, const TracePicture& shown) {
  FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (shown.pixels.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = shown.width;
  info.bmiHeader.biHeight = -shown.height;  // rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Halftone, so that a line a pixel wide stays visible when the picture is made smaller.
  SetStretchBltMode(item.hDC, HALFTONE);
  SetBrushOrgEx(item.hDC, 0, 0, nullptr);
  StretchDIBits(item.hDC, 0, 0, item.rcItem.right - item.rcItem.left,
                item.rcItem.bottom - item.rcItem.top, 0, 0, shown.width, shown.height,
                shown.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void start_trace_dialog(HWND dialog, TraceDialogState& state) {
  const TraceDialogRequest& request = state.request;
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
  state.filling = true;
  SetWindowTextW(dialog, wide_of(request.title).c_str());
  set_text(dialog, kTraceThresholdLabelId, request.threshold_label);
  set_text(dialog, kTraceAutomaticId, request.automatic_label);
  set_text(dialog, kTraceToleranceLabelId, request.tolerance_label);
  set_text(dialog, IDCANCEL, request.cancel_label);
  SetDlgItemInt(dialog, kTraceThresholdId, static_cast<UINT>(request.initial.threshold), FALSE);
  wchar_t tolerance[32] = {};
  swprintf(tolerance, 32, L"%.2f", request.initial.tolerance);
  SetDlgItemTextW(dialog, kTraceToleranceId, tolerance);
  CheckDlgButton(dialog, kTraceAutomaticId,
                 request.initial.automatic_threshold ? BST_CHECKED : BST_UNCHECKED);
  state.filling = false;
  lay_out_trace_dialog(dialog, request);
  ask_for_preview(dialog, state);
  SetTimer(dialog, kTracePollTimer, 40, nullptr);
}

INT_PTR CALLBACK trace_procedure(HWND dialog, UINT message, WPARAM w_param, LPARAM l_param) {
  auto* state = reinterpret_cast<TraceDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      start_trace_dialog(dialog, *reinterpret_cast<TraceDialogState*>(l_param));
      return TRUE;
    case WM_TIMER:
      if (state && w_param == kTracePollTimer) take_preview(dialog, *state);
      return TRUE;
    case WM_DRAWITEM:
      if (state && w_param == kTracePreviewId) {
        draw_preview(*reinterpret_cast<const DRAWITEMSTRUCT*>(l_param), state->shown);
        return TRUE;
      }
      break;
    case WM_COMMAND: {
      const int command = LOWORD(w_param);
      const int event = HIWORD(w_param);
      if (command == IDOK || command == IDCANCEL) {
        if (state && command == IDOK) state->values = read_trace_values(dialog, state->values);
        KillTimer(dialog, kTracePollTimer);
        EndDialog(dialog, command);
        return TRUE;
      }
      const bool changed =
          (command == kTraceAutomaticId && event == BN_CLICKED) ||
          ((command == kTraceThresholdId || command == kTraceToleranceId) && event == EN_CHANGE);
      if (state && !state->filling && changed) {
        ask_for_preview(dialog, *state);
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return FALSE;
}

}  // namespace

MessageBoxAnswer show_message_box(HWND owner, const MessageBoxRequest& request) {
  const std::wstring text = wide_of(request.text);
  const std::wstring caption = wide_of(request.caption);
  // Windows' message box has no save and discard buttons: the question asks whether to save.
  UINT style = MB_OK;
  if (request.buttons == MessageBoxButtons::YesNo) style = MB_YESNO;
  if (request.buttons == MessageBoxButtons::SaveDiscardCancel) style = MB_YESNOCANCEL;
  if (request.icon == MessageBoxIcon::Information) style |= MB_ICONINFORMATION;
  // Without an owner the box must still come up in front of whatever has the focus.
  if (!owner) style |= MB_SETFOREGROUND | MB_TOPMOST;
  switch (MessageBoxW(owner, text.c_str(), caption.empty() ? nullptr : caption.c_str(), style)) {
    case IDYES:
      return request.buttons == MessageBoxButtons::SaveDiscardCancel ? MessageBoxAnswer::Save
                                                                     : MessageBoxAnswer::Yes;
    case IDNO:
      return request.buttons == MessageBoxButtons::SaveDiscardCancel ? MessageBoxAnswer::Discard
                                                                     : MessageBoxAnswer::No;
    case IDOK:
      return MessageBoxAnswer::Ok;
    default:
      return unchosen_answer(request.buttons);
  }
}

std::optional<std::string> open_file_dialog(HWND owner, const FileDialogRequest& request) {
  const auto chosen = file_dialog(owner, request, false);
  if (!chosen) return std::nullopt;
  return chosen->path;
}

std::optional<ChosenFile> save_file_dialog(HWND owner, const FileDialogRequest& request) {
  return file_dialog(owner, request, true);
}

// The description travels by address as the dialog's parameter. That works because this call
// returns only after the dialog has closed, and about_procedure reads it while the dialog is being
// set up.
void show_about_dialog(HINSTANCE instance, HWND owner, const AboutDescription& description) {
  DialogBoxParamW(instance, MAKEINTRESOURCEW(kAboutDialogId), owner, about_procedure,
                  reinterpret_cast<LPARAM>(&description));
}

}  // namespace sorami::win32

namespace sorami::win32 {

std::optional<TraceValues> trace_dialog(HINSTANCE instance, HWND owner,
                                        const TraceDialogRequest& request, TracePreview& preview) {
  TraceDialogState state{request, preview, {}, request.initial};
  const INT_PTR chosen = DialogBoxParamW(instance, MAKEINTRESOURCEW(kTraceDialogId), owner,
                                         trace_procedure, reinterpret_cast<LPARAM>(&state));
  if (chosen != IDOK) return std::nullopt;
  return state.values;
}

}  // namespace sorami::win32
