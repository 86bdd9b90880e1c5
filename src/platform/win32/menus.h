// The menu bar and the accelerator table, built at run time from the tables the shell hands
// over (one source for every backend, so the two can never drift): Platform's menu part of
// create_main_window, set_menu_item_checked and redraw_menu_bar. Separators and popups keep
// their positions, so an item is addressed by the same position path as in the table, and the
// texts go to the wide-character API with their "&" mnemonics. Window thread only.
#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "platform/window_system.h"

namespace sorami::win32 {

// The menu bar of the table; the window that takes it destroys it with itself.
HMENU build_menu_bar(std::span<const MenuItem> items);

// Sets the item's whole state: checked or plain, enabled either way. A path that leads
// nowhere changes nothing.
void set_menu_item_checked(HMENU bar, std::span<const int> position_path, bool checked);

// Shows the shortcut after a tab, which the menu sets apart at the right; the item keeps its
// text. A path to anything but a command changes nothing.
void set_menu_item_shortcut(HMENU bar, std::span<const int> position_path, std::string_view utf8);

// Alt with a typed character; characters beyond UTF-16's first plane cannot be accelerators
// and are left out.
class AcceleratorTable {
 public:
  explicit AcceleratorTable(std::span<const Accelerator> accelerators);
  ~AcceleratorTable();
  AcceleratorTable(const AcceleratorTable&) = delete;
  AcceleratorTable& operator=(const AcceleratorTable&) = delete;

  HACCEL handle() const { return table_; }

 private:
  HACCEL table_ = nullptr;
};

}  // namespace sorami::win32
