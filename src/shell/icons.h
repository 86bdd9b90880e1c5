// The program's two icons, PNG images carried inside the program.
#pragma once

#include <cstddef>
#include <span>

namespace sorami::icons {

std::span<const std::byte> large_png();  // 32 x 32: the window and the about box
std::span<const std::byte> small_png();  // 16 x 16

}  // namespace sorami::icons
