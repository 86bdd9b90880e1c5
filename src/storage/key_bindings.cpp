#include "storage/key_bindings.h"

#include <fstream>

#include "storage/decimal_reading.h"
#include "storage/key_names.h"
#include "storage/regular_file.h"

namespace sorami {
namespace {

// Only the first character counts: "0" and "01" give 0, while "1", "10" and an empty text give 1.
std::uint8_t required(const std::string& text) {
  return !text.empty() && text.front() == '0' ? 0 : 1;
}

bool down(Input& input, int virtual_key, KeyStateAt when) {
  if (virtual_key < 0 || virtual_key > 255) return false;
  return when == KeyStateAt::Message ? input.key_down_at_message(virtual_key)
                                     : input.key_down_now(virtual_key);
}

}  // namespace

void load_key_bindings(KeyBindingTable& table, const ProfileFile& key_ini) {
  for (int n = 0; n < kKeyFunctionCount; ++n) {
    const KeyFunctionDefaults& function = kKeyFunctions[n];
    KeyBinding& binding = table[n];
    const std::string key = key_ini.read(function.name.japanese(), "key", function.key);
    if (!key.empty() && key.front() == '#') {
      binding.key_code = read_decimal(std::string_view(key).substr(1));
    } else {
      binding.key_code = key.empty() ? 0 : static_cast<std::int8_t>(key.front());
    }
    binding.requires_shift =
        required(key_ini.read(function.name.japanese(), "Shift", function.shift));
    binding.requires_ctrl = required(key_ini.read(function.name.japanese(), "Ctrl", function.ctrl));
  }
}

KeyBindingSource load_key_bindings(KeyBindingTable& table, FileServices& files,
                                   const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kKeyIni;
  load_key_bindings(table, ProfileFile::open(files, path));
  KeyBindingSource source;
  if (std::ifstream in; open_regular_file(path, in).empty()) {
    std::error_code error;
    source.file = std::filesystem::absolute(path, error);
  }
  return source;
}

bool binding_pressed(const KeyBindingTable& table, Input& input, KeyFunction function,
                     KeyStateAt when) {
  const KeyBinding& binding = binding_of(table, function);
  const bool ctrl = down(input, vk::kControl, when);
  const bool shift = down(input, vk::kShift, when);
  const bool key = down(input, binding.key_code, when);
  return key && shift == (binding.requires_shift != 0) && ctrl == (binding.requires_ctrl != 0);
}

std::vector<KeyChord> trigger_chords(const KeyBindingTable& table) {
  std::vector<KeyChord> chords;
  for (const KeyFunction function : kTriggerFunctions) {
    const KeyBinding& binding = binding_of(table, function);
    if (binding.key_code < 1 || binding.key_code > 255) continue;
    chords.push_back({binding.key_code, binding.requires_shift != 0, binding.requires_ctrl != 0});
  }
  return chords;
}

std::string key_display_text(const KeyBindingTable& table, KeyFunction function,
                             const KeyNames& names) {
  const KeyBinding& binding = binding_of(table, function);
  std::string text;
  if (binding.requires_ctrl) text += " Ctrl+";
  if (binding.requires_shift) text += "Shift+";
  text += names[binding.key_code];
  return text;
}

}  // namespace sorami
