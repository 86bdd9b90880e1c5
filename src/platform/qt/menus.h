// The menu bar, built from the menu table the shell hands over: Platform's menu part of
// create_main_window, set_menu_item_checked and redraw_menu_bar. The texts go to Qt as they
// are ("&" marks the mnemonic in both), separators and popups keep their positions, so an item
// is addressed by the same position path as in the table. Only the shell places check marks:
// an item is checkable exactly while the shell has it checked, and when Qt toggles a checked
// item on its own as the user picks it, the mark is put back before the command goes out.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/window_system.h"

class QAction;
class QMenu;
class QMenuBar;

namespace sorami::qt {

class Menus {
 public:
  using CommandHandler = std::function<void(int command)>;

  Menus(QMenuBar& bar, std::span<const MenuItem> items, CommandHandler on_command);

  // The item at the path, or nullptr when the path leads nowhere.
  QAction* action_at(std::span<const int> position_path) const;
  // Sets the item's whole state: checked or plain, enabled either way. A path that leads
  // nowhere changes nothing.
  void set_checked(std::span<const int> position_path, bool checked);
  // Shows the shortcut after a tab, which QMenu sets apart at the right as it sets a
  // QShortcut's; the item's text is kept. A path to anything but a command changes nothing.
  void set_shortcut(std::span<const int> position_path, std::string_view utf8);
  void redraw();

 private:
  struct Node {
    QAction* action = nullptr;
    MenuItemKind kind = MenuItemKind::Command;
    std::string_view text;  // the table's, without a shortcut
    std::vector<Node> items;
  };
  Node* node_at(std::span<const int> position_path);
  // The menu bar and a popup take items alike.
  template <typename Container>
  void add_items(Container& container, std::span<const MenuItem> items, std::vector<Node>& nodes);
  void connect_command(QAction* action, int command);

  QMenuBar& bar_;
  CommandHandler on_command_;
  std::vector<Node> top_;
};

}  // namespace sorami::qt
