// The binding of each key function, read once from key.ini at start-up: a virtual-key code and
// whether Shift and Ctrl must be down or up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/input.h"
#include "storage/key_functions.h"
#include "storage/key_names.h"
#include "storage/profile_file.h"

namespace sorami {

inline constexpr std::string_view kKeyIni = "key.ini";

struct KeyBinding {
  std::int32_t key_code = 0;  // real keys are 0..255; others are never pressed
  std::uint8_t requires_shift = 0;
  std::uint8_t requires_ctrl = 0;
};

using KeyBindingTable = std::array<KeyBinding, kKeyFunctionCount>;

inline const KeyBinding& binding_of(const KeyBindingTable& table, KeyFunction function) {
  return table[table_index(function)];
}

// For each function in table order: "key" beginning with "#" gives the decimal code after it
// ("#" alone gives 0); otherwise the first CP932 byte taken as a signed 8-bit number (an empty
// text gives 0, lower case is not folded, a double-byte character gives a negative code).
// "Shift" and "Ctrl" require the key to be up only when their text begins with "0", so an
// empty value requires it down. Absent values take the function's default texts.
void load_key_bindings(KeyBindingTable& table, const ProfileFile& key_ini);
// Where the bindings in force came from: the key.ini that was read, or no file (the built-in
// defaults, since there was none to read).
struct KeyBindingSource {
  std::filesystem::path file;  // absolute; empty: the defaults
};

// From key.ini in the folder (the working directory by default); the file is not created.
KeyBindingSource load_key_bindings(KeyBindingTable& table, FileServices& files,
                                   const std::filesystem::path& folder = {});

// Which key state a test reads: the window thread's key handler asks for the state as of the
// message it handles, the hotkey monitor for the state now, whatever window has the focus.
enum class KeyStateAt { Message, Now };

// Ctrl, Shift, then the bound key are queried; true when the key is down and Shift and Ctrl
// are each exactly as required. Alt is not looked at.
bool binding_pressed(const KeyBindingTable& table, Input& input, KeyFunction function,
                     KeyStateAt when);

// The three draw-out triggers, which other programs' windows cannot keep from the monitor.
inline constexpr std::size_t kTriggerFunctionCount = 3;
inline constexpr KeyFunction kTriggerFunctions[kTriggerFunctionCount] = {
    KeyFunction::DrawOut, KeyFunction::ResumeDrawOut, KeyFunction::DrawOutAtSamePlace};

// The chords of the three draw-out triggers (draw out, resume, draw out at the same place) that a
// key can press, for the platform to take from other programs.
std::vector<KeyChord> trigger_chords(const KeyBindingTable& table);

// " Ctrl+" (with its leading blank), then "Shift+", then the key's name: " Ctrl+Shift+L".
std::string key_display_text(const KeyBindingTable& table, KeyFunction function,
                             const KeyNames& names);

}  // namespace sorami
