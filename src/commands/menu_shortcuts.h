// The keys shown beside the menu items: for each item a key function does the same as, its
// binding as key.ini gave it; for the picture commands and the about box, their Alt letter.
#pragma once

#include <span>
#include <string>

#include "platform/window_system.h"
#include "storage/key_bindings.h"

namespace sorami {

// What the menu shows beside the item: "Ctrl+Shift+L", "Alt+I"; empty when no key does it (or
// its binding names a code no key sends).
std::string menu_shortcut_text(int id, const KeyBindingTable& bindings, const KeyNames& key_names,
                               std::span<const Accelerator> accelerators);

// Every command item's shortcut as the bindings have it now.
void show_menu_shortcuts(WindowSystem& window, const KeyBindingTable& bindings,
                         const KeyNames& key_names, std::span<const Accelerator> accelerators);

}  // namespace sorami
