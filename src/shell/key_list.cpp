/*
 * Joins the source line and the function lines into one string, taking the fixed phrases in the
 * language asked for.
 */
#include "shell/key_list.h"

#include "storage/utf8_path.h"

namespace sorami {

std::string key_list_text(const KeyBindingTable& table, const KeyNames& key_names,
                          const KeyBindingSource& source, Language language) {
  constexpr ShownText kDefaults{"キー設定：組み込みの既定値（key.ini がありません）",
                                "Keys: the built-in defaults (there is no key.ini)"};
  constexpr ShownText kFrom{"キー設定：", "Keys: "};
  constexpr ShownText kBetween{"：", ": "};
  std::string text = source.file.empty() ? std::string(kDefaults.in(language))
                                         : std::string(kFrom.in(language)) + utf8_of(source.file);
  text += "\n";
  // The index serves both as the place in kKeyFunctions and as the KeyFunction value, so that
  // table must keep the enum's order.
  for (int function = 0; function < kKeyFunctionCount; ++function) {
    text += "\n";
    text += kKeyFunctions[function].name.in(language);
    text += kBetween.in(language);
    text += key_display_text(table, static_cast<KeyFunction>(function), key_names);
  }
  return text;
}

}  // namespace sorami
