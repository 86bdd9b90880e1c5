#include "commands/menu_shortcuts.h"

#include <vector>

#include "commands/command_table.h"
#include "commands/menu_bar.h"

namespace sorami {
namespace {

// The accelerators come in pairs of a letter's two cases; the menu names the key by its
// capital, as a key cap does.
char32_t key_cap(char32_t character) {
  return character >= U'a' && character <= U'z' ? character - U'a' + U'A' : character;
}

void show_items(WindowSystem& window, std::span<const MenuItem> items, std::vector<int>& path,
                const KeyBindingTable& bindings, const KeyNames& key_names,
                std::span<const Accelerator> accelerators) {
  for (std::size_t position = 0; position < items.size(); ++position) {
    const MenuItem& item = items[position];
    path.push_back(static_cast<int>(position));
    if (item.kind == MenuItemKind::Popup) {
      show_items(window, item.items, path, bindings, key_names, accelerators);
    } else if (item.kind == MenuItemKind::Command) {
      window.set_menu_item_shortcut(
          path, menu_shortcut_text(item.command, bindings, key_names, accelerators));
    }
    path.pop_back();
  }
}

}  // namespace

std::string menu_shortcut_text(int id, const KeyBindingTable& bindings, const KeyNames& key_names,
                               std::span<const Accelerator> accelerators) {
  if (const std::optional<KeyFunction> function = menu_key(id)) {
    const KeyBinding& binding = binding_of(bindings, *function);
    // Codes outside the keys' range are bindings no key can press.
    if (binding.key_code <= 0 || binding.key_code > 255) return {};
    std::string text = key_display_text(bindings, *function, key_names);
    text.erase(0, text.find_first_not_of(' '));
    return text;
  }
  // The accelerators are typed ASCII characters.
  for (const Accelerator& accelerator : accelerators) {
    if (accelerator.command != id || accelerator.character >= 0x80) continue;
    std::string text = accelerator.alt ? "Alt+" : "";
    text += static_cast<char>(key_cap(accelerator.character));
    return text;
  }
  return {};
}

void show_menu_shortcuts(WindowSystem& window, const KeyBindingTable& bindings,
                         const KeyNames& key_names, std::span<const Accelerator> accelerators) {
  std::vector<int> path;
  // Both languages' menus have their items at the same places.
  show_items(window, menu_bar(Language::Japanese), path, bindings, key_names, accelerators);
}

}  // namespace sorami
