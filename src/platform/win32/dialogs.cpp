// MessageBoxW, GetOpenFileNameW, GetSaveFileNameW and DialogBoxParamW.
#include "platform/win32/dialogs.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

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
  const std::wstring start_folder = path.empty() ? pictures_folder() : std::wstring();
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

void show_about_dialog(HINSTANCE instance, HWND owner, const AboutDescription& description) {
  DialogBoxParamW(instance, MAKEINTRESOURCEW(kAboutDialogId), owner, about_procedure,
                  reinterpret_cast<LPARAM>(&description));
}

}  // namespace sorami::win32
