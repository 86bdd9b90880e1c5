// Presses a key function as the user would with the bindings in force: its key, with Shift and
// Ctrl exactly as the binding asks, on the fake's keyboard.
#pragma once

#include <cstdint>

#include "platform/fake/fake_platform.h"
#include "storage/key_bindings.h"

namespace sorami {

inline void hold_binding(FakePlatform& fake, const KeyBindingTable& bindings, KeyFunction function,
                         std::uint64_t from_ms, std::uint64_t until_ms) {
  const KeyBinding& binding = binding_of(bindings, function);
  if (binding.requires_shift) fake.hold_key(vk::kShift, from_ms, until_ms);
  if (binding.requires_ctrl) fake.hold_key(vk::kControl, from_ms, until_ms);
  fake.hold_key(binding.key_code, from_ms, until_ms);
}

}  // namespace sorami
