// HMENU and HACCEL from the MenuItem and Accelerator tables.
#include "platform/win32/menus.h"

#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"

namespace sorami::win32 {
namespace {

// Walks the table depth first: each popup is filled by a recursive call before it is attached.
// Every entry, whatever its kind, is appended in table order, which is what lets the setters below
// find an item by its index.
void append_items(HMENU menu, std::span<const MenuItem> items) {
  for (const MenuItem& item : items) {
    const std::wstring text = wide_of(item.text);
    const UINT state = item.disabled ? MF_GRAYED : MF_ENABLED;
    switch (item.kind) {
      case MenuItemKind::Popup: {
        HMENU popup = CreatePopupMenu();
        append_items(popup, item.items);
        // With MF_POPUP the id parameter carries the submenu's handle. Once attached, the popup
        // belongs to its parent and is destroyed along with it, so no handle is kept here.
        AppendMenuW(menu, MF_POPUP | MF_STRING | state, reinterpret_cast<UINT_PTR>(popup),
                    text.c_str());
        break;
      }
      case MenuItemKind::Separator:
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        break;
      case MenuItemKind::Command:
        AppendMenuW(menu, MF_STRING | state, static_cast<UINT_PTR>(item.command), text.c_str());
        break;
    }
  }
}

}  // namespace

HMENU build_menu_bar(std::span<const MenuItem> items) {
  HMENU bar = CreateMenu();
  append_items(bar, items);
  return bar;
}

// All but the last position lead through popups; the last names the item in the popup
// reached, by position.
void set_menu_item_checked(HMENU bar, std::span<const int> position_path, bool checked) {
  if (!bar || position_path.empty()) return;
  HMENU menu = bar;
  // The path {2, 0} takes the submenu at position 2 of the bar and leaves 0 for the call after the
  // loop. A path of one element skips the loop and addresses the bar itself.
  for (const int position : position_path.first(position_path.size() - 1)) {
    menu = GetSubMenu(menu, position);
    if (!menu) return;
  }
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE;
  info.fState = checked ? MFS_CHECKED : MFS_UNCHECKED;  // and enabled: the whole state
  SetMenuItemInfoW(menu, static_cast<UINT>(position_path.back()), TRUE, &info);
}

// Reads the item's present text back from the menu, cuts off the old shortcut and writes the text
// again, so repeated calls replace the shortcut instead of piling up.
void set_menu_item_shortcut(HMENU bar, std::span<const int> position_path, std::string_view utf8) {
  if (!bar || position_path.empty()) return;
  HMENU menu = bar;
  for (const int position : position_path.first(position_path.size() - 1)) {
    menu = GetSubMenu(menu, position);
    if (!menu) return;
  }
  const auto position = static_cast<UINT>(position_path.back());
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING;
  wchar_t current[256] = {};
  info.dwTypeData = current;
  // Goes in as the buffer's capacity in characters and comes back as the length of the text
  // without its terminator, which is why the string below is built from it.
  info.cch = static_cast<UINT>(std::size(current));
  if (!GetMenuItemInfoW(menu, position, TRUE, &info)) return;
  if (info.hSubMenu || (info.fType & MFT_SEPARATOR) != 0) return;
  std::wstring text(current, info.cch);
  // "Open\tCtrl+O" becomes "Open". Without a tab, find gives npos and substr keeps the whole text.
  // An empty shortcut then adds no tab, so it removes the one shown.
  text = text.substr(0, text.find(L'\t'));
  if (!utf8.empty()) text += L'\t' + wide_of(utf8);
  MENUITEMINFOW change{};
  change.cbSize = sizeof change;
  // Only the text is named in the mask, so the item's id and its check mark stay as they are.
  change.fMask = MIIM_STRING;
  change.dwTypeData = text.data();
  SetMenuItemInfoW(menu, position, TRUE, &change);
}

AcceleratorTable::AcceleratorTable(std::span<const Accelerator> accelerators) {
  std::vector<ACCEL> entries;
  for (const Accelerator& accelerator : accelerators) {
    // The key field is a 16-bit WORD. Without this test 0x1F600 would be cut to 0xF600 and answer
    // to a different character.
    if (accelerator.character == 0 || accelerator.character > 0xFFFF) continue;
    ACCEL entry{};
    // Without FVIRTKEY the key is the typed character (WM_CHAR, or WM_SYSCHAR with Alt).
    entry.fVirt = accelerator.alt ? FALT : 0;
    entry.key = static_cast<WORD>(accelerator.character);
    entry.cmd = static_cast<WORD>(accelerator.command);
    entries.push_back(entry);
  }
  // With no usable entry the handle stays null, and the destructor then has nothing to destroy.
  if (!entries.empty()) {
    table_ = CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
  }
}

AcceleratorTable::~AcceleratorTable() {
  if (table_) DestroyAcceleratorTable(table_);
}

}  // namespace sorami::win32
