// QMenuBar, QMenu and QAction from the MenuItem table.
#include "platform/qt/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "platform/qt/utf8_text.h"

namespace sorami::qt {

// Builds the Qt menus from a table of items and keeps a tree of nodes in the same shape, so that
// an item can later be found by its positions. Construction walks the table recursively, and a
// chosen command reaches the handler given here. Later changes to shortcuts and check marks follow
// a position path down the tree to the action.
Menus::Menus(QMenuBar& bar, std::span<const MenuItem> items, CommandHandler on_command)
    : bar_(bar), on_command_(std::move(on_command)) {
  add_items(bar_, items, top_);
}

// Container is the menu bar at the top level and a QMenu below it; both offer the add calls used
// here.
template <typename Container>
void Menus::add_items(Container& container, std::span<const MenuItem> items,
                      std::vector<Node>& nodes) {
  for (const MenuItem& item : items) {
    Node node;
    node.kind = item.kind;
    node.text = item.text;
    switch (item.kind) {
      case MenuItemKind::Popup: {
        QMenu* popup = container.addMenu(text_of(item.text));
        // A popup is represented by its menu action, so it can be enabled or disabled like any
        // other item.
        node.action = popup->menuAction();
        add_items(*popup, item.items, node.items);
        break;
      }
      case MenuItemKind::Separator:
        node.action = container.addSeparator();
        break;
      case MenuItemKind::Command:
        node.action = container.addAction(text_of(item.text));
        connect_command(node.action, item.command);
        break;
    }
    node.action->setEnabled(!item.disabled);
    nodes.push_back(std::move(node));
  }
}

void Menus::connect_command(QAction* action, int command) {
  // The action is also the connection's context, so the connection ends with it.
  QObject::connect(action, &QAction::triggered, action, [this, action, command] {
    // Qt has just toggled a checkable item; checkable means the shell has it checked.
    if (action->isCheckable()) action->setChecked(true);
    on_command_(command);
  });
}

// Each number is an index within its level, separators included: {1, 3} is the fourth entry of the
// second menu. An empty path or a position out of range gives null.
QAction* Menus::action_at(std::span<const int> position_path) const {
  const std::vector<Node>* level = &top_;
  const Node* node = nullptr;
  for (const int position : position_path) {
    if (position < 0 || static_cast<std::size_t>(position) >= level->size()) return nullptr;
    node = &(*level)[static_cast<std::size_t>(position)];
    level = &node->items;
  }
  return node ? node->action : nullptr;
}

Menus::Node* Menus::node_at(std::span<const int> position_path) {
  std::vector<Node>* level = &top_;
  Node* node = nullptr;
  for (const int position : position_path) {
    if (position < 0 || static_cast<std::size_t>(position) >= level->size()) return nullptr;
    node = &(*level)[static_cast<std::size_t>(position)];
    level = &node->items;
  }
  return node;
}

void Menus::set_shortcut(std::span<const int> position_path, std::string_view utf8) {
  Node* node = node_at(position_path);
  if (!node || node->kind != MenuItemKind::Command) return;
  QString text = text_of(node->text);
  // Starting from the node's own text replaces an earlier shortcut instead of adding to it. Qt
  // shows what follows the tab in the shortcut column.
  if (!utf8.empty()) text += QLatin1Char('\t') + text_of(utf8);
  node->action->setText(text);
}

void Menus::set_checked(std::span<const int> position_path, bool checked) {
  QAction* action = action_at(position_path);
  if (!action) return;
  action->setEnabled(true);
  // Must come before setChecked, which Qt ignores on an action that is not checkable.
  action->setCheckable(checked);
  action->setChecked(checked);
}

void Menus::redraw() {
  bar_.update();
}

}  // namespace sorami::qt
