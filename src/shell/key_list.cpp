#include "shell/key_list.h"

namespace sorami {
namespace {

// The path in UTF-8 with the system's own separators, whatever the narrow code page.
std::string utf8_path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

}  // namespace

std::string key_list_text(const KeyBindingTable& table, const KeyBindingSource& source) {
  std::string text = source.file.empty()
                         ? std::string("キー設定：組み込みの既定値（key.ini がありません）")
                         : "キー設定：" + utf8_path(source.file);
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
