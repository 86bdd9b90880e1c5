#include "shell/key_list.h"

namespace sorami {

std::string key_list_text(const KeyBindingTable& table, const KeyBindingSource& source) {
  std::string text = source.file.empty()
                         ? std::string("キー設定：組み込みの既定値（key.ini がありません）")
                         : "キー設定：" + source.file.generic_string();
  text += "\n";
  for (int function = 0; function < kKeyFunctionCount; ++function) {
    text += "\n";
    text += kKeyFunctions[function].section;
    text += "：";
    text += key_display_text(table, function);
  }
  return text;
}

}  // namespace sorami
