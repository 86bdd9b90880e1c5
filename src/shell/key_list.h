// The key list of the Help menu: every key function in the binding table's order with the key
// bound to it now, and where the bindings were read from. It only shows; nothing changes.
#pragma once

#include <string>
#include <string_view>

#include "platform/shown_text.h"
#include "storage/key_bindings.h"

namespace sorami {

inline constexpr ShownText kKeyListCaption{"キー一覧", "Keys"};

// One line per function, "名前：キー" ("Name: key"), after a line that names the file or the
// defaults.
std::string key_list_text(const KeyBindingTable& table, const KeyNames& key_names,
                          const KeyBindingSource& source, Language language);

}  // namespace sorami
