#include "shell/key_list.h"

#include "storage/utf8_path.h"

namespace sorami {

std::string key_list_text(const KeyBindingTable& table, const KeyBindingSource& source) {
  std::string text = source.file.empty()
                         ? std::string("キー設定：組み込みの既定値（key.ini がありません）")
                         : "キー設定：" + utf8_of(source.file);
  text += "\n";
  for (int function = 0; function < kKeyFunctionCount; ++function) {
    text += "\n";
    text += kKeyFunctions[function].section;
    text += "：";
    text += key_display_text(table, static_cast<KeyFunction>(function));
  }
  return text;
}

}  // namespace sorami
